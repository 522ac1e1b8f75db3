#pragma once
// Operations on the node table (Data::Nodes, Data::NodeCount, the selection Data::CurNode) as a
// whole. Each one keeps the zone ids running 0, 1, 2 ... over all nodes in table order and
// brings the automation rules along. The caller redraws the grids.
#include "ModelResult.h"
#include "PanelRegisters.h"
#include "Records.h"

#include <cstdint>
#include <span>

// A conditional zone number from here up was set by the user (or came with an image) and is
// kept through renumbering; the number shown is this much less.
constexpr std::uint16_t UserNumberBase = 1000;

// The nodes in use; never more than the table holds, whatever NodeCount says.
std::span<NodeRecord> NodesInUse();

// The zones of node, as many as its device type has (none for a type outside the catalogue).
std::span<ZoneRecord> ZonesOf(NodeRecord& node);

// Zones in the nodes before node index: the id of that node's first zone.
int ZonesBefore(int node);

// Adds a node of a catalogue type right after the selected one and selects it; it gets the
// lowest free bus address. Refused when the table is full or the type is not in the catalogue.
std::uint8_t AddNode(std::uint8_t type);

// Deletes the selected node; the following node, or the one before when it was the last,
// becomes the selected one. Refused on an empty table.
std::uint8_t DeleteNode();

// Exchange the selected node with its neighbour; the node stays selected. Refused at the ends.
std::uint8_t MoveNodeUp();
std::uint8_t MoveNodeDown();

// Gives the zones of the nodes in use their running ids; default conditional numbers follow
// the ids, user-set ones stay. Selects zone 0 unless the table is empty.
void RenumberZones();

// The bus address to store for the selected node when the address editor shows value: value
// itself when free (or the node's own), otherwise the next free address further away from the
// node's own address, or the own address when none is left in that direction.
std::uint8_t NextFreeAddress(std::uint8_t value);
