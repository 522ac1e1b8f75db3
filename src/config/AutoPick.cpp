/*
 * Holds the event or command codes the automation page offers for each rule side and zone type,
 * and applies a zone chosen in the pickers to one side of a rule. OfferedCodes scans the eight
 * lists for the one whose side and zone type match. CodeOffered and PickZoneForRule build on it,
 * and the page uses it to fill its event list. A zone type with no list gives an empty span, which
 * for an executor means the zone takes no command.
 */
#include "AutoPick.h"

#include "Auto.h"
#include "Data.h"
#include "NetNodes.h"

#include <algorithm>
#include <array>

namespace {

struct CodeList {
    RuleSide side;
    std::uint8_t zoneType;
    std::span<const std::uint8_t> codes;
};

constexpr std::array<std::uint8_t, 6> GuardEvents = {1, 8, 7, 9, 10, 11};
constexpr std::array<std::uint8_t, 4> FireEvents = {0, 4, 2, 3};
constexpr std::array<std::uint8_t, 8> ControlEvents = {0, 4, 3, 22, 23, 24, 28, 29};
constexpr std::array<std::uint8_t, 5> TagEvents = {1, 0, 4, 2, 3};
constexpr std::array<std::uint8_t, 5> ControlCommands = {3, 4, 2, 5, 6};
constexpr std::array<std::uint8_t, 2> TagCommands = {17, 18};
constexpr std::array<std::uint8_t, 5> LightCommands = {7, 12, 13, 14, 15};
constexpr std::array<std::uint8_t, 10> LightSoundCommands = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Each side and zone type pair appears once, so the first match is the only one; the order inside
// a list is the order the page shows.
constexpr std::array<CodeList, 8> Lists = {{
    {RuleSide::Activator, 1, GuardEvents},
    {RuleSide::Activator, 2, FireEvents},
    {RuleSide::Activator, 3, ControlEvents},
    {RuleSide::Activator, 4, TagEvents},
    {RuleSide::Executor, 3, ControlCommands},
    {RuleSide::Executor, 4, TagCommands},
    {RuleSide::Executor, 5, LightCommands},
    {RuleSide::Executor, 6, LightSoundCommands},
}};

// An empty side names no zone and carries no code; an executor keeps the node it last named.
void Empty(AutoRecord& side)
{
    // Copying field by field, rather than assigning the whole record, is what leaves NodeType and
    // NodeAddr as they were.
    const AutoRecord empty = EmptySide();
    side.ZoneId = empty.ZoneId;
    side.Caption = empty.Caption;
    side.ZoneType = empty.ZoneType;
    side.Code = empty.Code;
}

} // namespace

std::span<const std::uint8_t> OfferedCodes(RuleSide side, std::uint8_t zoneType)
{
    for (const CodeList& list : Lists)
        if (list.side == side && list.zoneType == zoneType)
            return list.codes;
    return {};
}

bool CodeOffered(RuleSide side, std::uint8_t zoneType, std::uint8_t code)
{
    const std::span<const std::uint8_t> codes = OfferedCodes(side, zoneType);
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

void PickZoneForRule(RuleSide side, int row, int node, int zone)
{
    const std::span<NodeRecord> nodes = NodesInUse();
    // A row past RulesInUse or a node past NodesInUse is ignored outright, without emptying the
    // side.
    if (row < 0 || row >= RulesInUse() || node < 0 || node >= int(nodes.size()))
        return;
    AutoRecord& rule = side == RuleSide::Activator ? Data::AutoAct[row] : Data::AutoExe[row];
    const std::span<ZoneRecord> zones = ZonesOf(nodes[node]);
    const bool named = zone >= 0 && zone < int(zones.size());
    // zone may be any index, such as -1 or one past the end when the node has no zones; either
    // empties the side. So does an executor zone type that has no command list.
    if (!named || (side == RuleSide::Executor && OfferedCodes(side, zones[zone].Type).empty())) {
        Empty(rule);
        return;
    }
    const ZoneRecord& picked = zones[zone];
    rule.ZoneId = picked.Id;
    rule.ZoneType = picked.Type;
    rule.Caption = ZoneCaption(picked.Id, picked.Name);
    if (side == RuleSide::Executor) {
        rule.NodeType = nodes[node].DeviceType;
        rule.NodeAddr = nodes[node].Address;
    }
    // Example: an activator holding code 8, which is offered for type 1, is reset to NotChosen
    // when moved to a zone of type 2, whose list is 0, 4, 2, 3.
    if (!CodeOffered(side, picked.Type, rule.Code))
        rule.Code = NotChosen;
}
