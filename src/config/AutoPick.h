#pragma once
// What a rule side may be set to: the event or command codes that fit a zone type, and the
// taking of a picked zone into a side. No widgets: the automation page calls these.
#include <cstdint>
#include <span>

enum class RuleSide : std::uint8_t { Activator, Executor };

// The codes offered for a side whose zone has this type, in the order the list shows them;
// none for a type that raises no event or takes no command.
std::span<const std::uint8_t> OfferedCodes(RuleSide side, std::uint8_t zoneType);

// The code is one of those offered for the zone type.
bool CodeOffered(RuleSide side, std::uint8_t zoneType, std::uint8_t code);

// Makes zone of node (indexes into the node table) the given side of rule row. The code stays
// only when it is offered for the new zone type. A place that names no zone of the node (a
// node without zones), or an executor zone that takes no command, empties the side; the node
// type and node address of an executor are copied only from a zone that takes commands, and
// otherwise stay as they were. Indexes outside the tables in use change nothing.
void PickZoneForRule(RuleSide side, int row, int node, int zone);
