/*
 * Keeps the node table consistent while nodes are added, deleted and swapped. Each operation
 * shifts Data::Nodes within the slots in use and moves the CurNode selection. It then calls
 * RenumberZones and the matching FixRows routine, so zone ids and automation rules follow.
 * NodesInUse caps NodeCount at MaxNodes, and ZonesOf and ZonesBefore derive zone counts and first
 * ids from device types. Operations return OpDone or OpRefused, and a refused one changes nothing.
 */
#include "NetNodes.h"

#include "Auto.h"
#include "Catalogue.h"
#include "Data.h"

#include <algorithm>

namespace {

bool AddressInUse(int address)
{
    return std::ranges::any_of(NodesInUse(), [address](const NodeRecord& n) { return n.Address == address; });
}

std::uint8_t LowestFreeAddress()
{
    // At most 31 other nodes: one of the 247 addresses is always free.
    std::uint8_t address = MinBusAddress;
    while (AddressInUse(address))
        ++address;
    return address;
}

// Id of the first zone after node, or NoZone when no node after it has zones.
std::uint16_t FirstZoneAfter(int node)
{
    // Example: nodes with 4, 8 and 2 zones, node 0. after is 4 and the total is 14, so 4 is
    // returned. For node 2, after equals the total, so the result is NoZone.
    const int after = ZonesBefore(node + 1);
    const bool anyFollows = after < ZonesBefore(static_cast<int>(NodesInUse().size()));
    return anyFollows ? static_cast<std::uint16_t>(after) : NoZone;
}

// Exchanges nodes later - 1 and later and brings ids and rules along.
void ExchangeNodes(int later)
{
    // The swap comes first, then the ids are renumbered, and only then do the rules follow the
    // swapped pair.
    std::swap(Data::Nodes[later - 1], Data::Nodes[later]);
    RenumberZones();
    FixRowsAfterNodeSwap(later);
}

} // namespace

std::span<NodeRecord> NodesInUse()
{
    // A NodeCount above MaxNodes is cut down to MaxNodes.
    return std::span(Data::Nodes).first(std::min<std::size_t>(Data::NodeCount, Data::MaxNodes));
}

std::span<ZoneRecord> ZonesOf(NodeRecord& node)
{
    return std::span(node.Zones).first(DeviceZoneCount(node.DeviceType));
}

int ZonesBefore(int node)
{
    int zones = 0;
    // node must not exceed the number of nodes in use, or span::first goes out of range.
    for (NodeRecord& n : NodesInUse().first(node))
        zones += static_cast<int>(ZonesOf(n).size());
    return zones;
}

std::uint8_t AddNode(std::uint8_t type)
{
    const DeviceInfo* info = FindDeviceType(type);
    const int used = static_cast<int>(NodesInUse().size());
    if (used >= Data::MaxNodes || !info)
        return OpRefused;

    std::uint16_t insertedBefore = 0;
    if (used == 0) {
        Data::CurNode = 0;
    } else {
        // This is read before the shift, while CurNode is still the node the new one is inserted
        // after.
        insertedBefore = FirstZoneAfter(Data::CurNode);
        const auto first = Data::Nodes.begin();
        // Moves the nodes after CurNode one slot right, which opens slot CurNode + 1. The check
        // used < MaxNodes keeps the target in range.
        std::move_backward(first + Data::CurNode + 1, first + used, first + used + 1);
        ++Data::CurNode;
    }
    Data::NodeCount = static_cast<std::uint8_t>(used + 1);

    NodeRecord& node = Data::Nodes[Data::CurNode];
    node = NodeRecord{}; // nothing of an earlier occupant of the slot survives
    InitNodeType(node, *info, LowestFreeAddress());
    RenumberZones();
    // Passes the id where the new node's zones start and how many zones it has.
    FixRowsAfterNodeInsert(insertedBefore, info->ZoneCount);
    return OpDone;
}

std::uint8_t DeleteNode()
{
    const int used = static_cast<int>(NodesInUse().size());
    if (used == 0)
        return OpRefused;

    // The first id and the zone count are read before the shift overwrites the node.
    const int firstZone = ZonesBefore(Data::CurNode);
    const auto zoneCount = static_cast<std::uint8_t>(ZonesOf(Data::Nodes[Data::CurNode]).size());
    const auto first = Data::Nodes.begin();
    std::move(first + Data::CurNode + 1, first + used, first + Data::CurNode);
    Data::NodeCount = static_cast<std::uint8_t>(used - 1);
    // Deleting the last node selects the one before it. CurNode stays 0 when the table becomes
    // empty.
    if (Data::CurNode == Data::NodeCount && Data::CurNode > 0)
        --Data::CurNode;

    RenumberZones();
    FixRowsAfterNodeDelete(firstZone, zoneCount);
    return OpDone;
}

std::uint8_t MoveNodeUp()
{
    if (Data::CurNode == 0)
        return OpRefused;
    --Data::CurNode;
    // After the decrement, CurNode + 1 is the old position, so the selected node moves up one.
    ExchangeNodes(Data::CurNode + 1);
    return OpDone;
}

std::uint8_t MoveNodeDown()
{
    const int used = static_cast<int>(NodesInUse().size());
    if (used == 0 || Data::CurNode >= used - 1)
        return OpRefused;
    ++Data::CurNode;
    ExchangeNodes(Data::CurNode);
    return OpDone;
}

void RenumberZones()
{
    // An empty table leaves CurZone untouched.
    if (NodesInUse().empty())
        return;
    std::uint16_t id = 0;
    for (NodeRecord& node : NodesInUse())
        for (ZoneRecord& zone : ZonesOf(node)) {
            zone.Id = id;
            // Example: a default-numbered zone that moves to id 7 gets number 7, while a stored
            // 1005 stays 1005.
            if (zone.CondNum < UserNumberBase)
                zone.CondNum = id;
            ++id;
        }
    Data::CurZone = 0;
}

std::uint8_t NextFreeAddress(std::uint8_t value)
{
    // With no nodes, own equals value, so value comes back at once.
    const int own = NodesInUse().empty() ? value : Data::Nodes[Data::CurNode].Address;
    // The search moves away from own. Example: own 15 and value 20 search 20, 21 and so on; value
    // 10 searches 10, 9 and so on.
    const int step = value > own ? 1 : -1;
    for (int v = value; v >= MinBusAddress && v <= MaxBusAddress; v += step)
        if (v == own || !AddressInUse(v))
            return static_cast<std::uint8_t>(v);
    return static_cast<std::uint8_t>(own);
}
