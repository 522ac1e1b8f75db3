/*
 * Keeps the rule table's zone ids in step with the node table after a node is deleted, inserted or
 * exchanged with its neighbour. Each fix-up builds a mapping from an old zone id to a new one and
 * hands it to RemapZoneIds. RemapZoneIds applies the mapping to every activator in use, then to
 * every executor, and remakes the caption of each side that still names a zone. The fix-ups then
 * select row 0 through ShowFromFirstRow, which calls the page's ClosePickersAndShow hook when it
 * is set. FollowExecutorNodes is separate: it copies each executor zone's current node address
 * into the rule.
 */
#include "Auto.h"

#include "Data.h"
#include "NetNodes.h"

#include <optional>

namespace {

// The new zone id of a rule side, or nothing when the side stays as it is.
using Remap = std::function<std::optional<std::uint16_t>(std::uint16_t id)>;

// A side mapped to NoZone keeps its old caption text, since no zone is left to caption it; the
// delete fix-up then removes such rows with DropRowsWithoutZone.
void RemapSide(AutoRecord& side, int row, void (*setCaption)(int), const Remap& remap)
{
    const std::optional<std::uint16_t> id = remap(side.ZoneId);
    if (!id)
        return;
    side.ZoneId = *id;
    if (*id != NoZone)
        setCaption(row);
}

void RemapZoneIds(const Remap& remap)
{
    for (int row = 0; row < RulesInUse(); ++row)
        RemapSide(Data::AutoAct[row], row, SetActivatorCaption, remap);
    for (int row = 0; row < RulesInUse(); ++row)
        RemapSide(Data::AutoExe[row], row, SetExecutorCaption, remap);
}

std::uint8_t ShowFromFirstRow()
{
    Data::AutoRow = 0;
    if (AutoPage.ClosePickersAndShow)
        AutoPage.ClosePickersAndShow(Data::AutoRow);
    return OpDone;
}

} // namespace

std::uint8_t FixRowsAfterNodeDelete(int first, std::uint8_t count)
{
    const int end = first + count;
    // Example: deleting a node whose zones were 5, 6 and 7 (first 5, count 3, end 8): ids below 5
    // stay, 5 to 7 become NoZone, and 9 becomes 6.
    RemapZoneIds([first, end, count](std::uint16_t id) -> std::optional<std::uint16_t> {
        if (id == NoZone || id < first)
            return std::nullopt;
        if (id < end)
            return NoZone;
        return static_cast<std::uint16_t>(id - count);
    });
    DropRowsWithoutZone();
    return ShowFromFirstRow();
}

std::uint8_t FixRowsAfterNodeInsert(int first, std::uint8_t count)
{
    // With NoZone no existing zone follows the new node, so no id moves; otherwise every id from
    // first on moves up by count.
    if (first != NoZone)
        RemapZoneIds([first, count](std::uint16_t id) -> std::optional<std::uint16_t> {
            if (id == NoZone || id < first)
                return std::nullopt;
            return static_cast<std::uint16_t>(id + count);
        });
    return ShowFromFirstRow();
}

void FollowExecutorNodes()
{
    for (int row = 0; row < RulesInUse(); ++row) {
        AutoRecord& exe = Data::AutoExe[row];
        // An executor whose zone is no longer found keeps the address it had.
        if (exe.ZoneId != NoZone && FindZoneById(exe.ZoneId) == OpDone)
            exe.NodeAddr = Data::Nodes[Data::FoundNode].Address;
    }
}

std::uint8_t FixRowsAfterNodeSwap(int later)
{
    if (RulesInUse() == 0)
        return OpRefused;
    // Nodes[later - 1] is the node moved towards the start, so the counts are read from the table
    // as it stands after the exchange. Example: a = 10, d = 3, u = 2; old ids 10 to 12 become 13
    // to 15, and old 13 and 14 become 10 and 11.
    const int a = ZonesBefore(later - 1);
    const int u = static_cast<int>(ZonesOf(Data::Nodes[later - 1]).size()); // moved towards the start
    const int d = static_cast<int>(ZonesOf(Data::Nodes[later]).size());     // moved towards the end
    RemapZoneIds([a, u, d](std::uint16_t id) -> std::optional<std::uint16_t> {
        if (id >= a + d && id < a + d + u)
            return static_cast<std::uint16_t>(id - d);
        if (id >= a && id < a + d)
            return static_cast<std::uint16_t>(id + u);
        return std::nullopt;
    });
    return ShowFromFirstRow();
}
