/*
 * Keeps the rule table's rows: finding zones by id, making captions, testing completeness, the
 * add, delete and move operations of the page's buttons, and dropping rows in place. All of it
 * works on Data::AutoAct and Data::AutoExe in parallel over RulesInUse() rows, keeping the two
 * arrays aligned so that row i of each forms one rule. The row operations refuse while the page's
 * node picker hook reports the picker shown. They move Data::AutoRow along with the row they act
 * on.
 */
#include "Auto.h"

#include "Data.h"
#include "IntToStrZ.h"
#include "NetNodes.h"

#include <algorithm>
#include <optional>

namespace {

struct ZonePlace {
    int node;
    int zone;
};

// Searches the nodes in use in table order, and within each node its zones; the first zone
// carrying id wins, so a duplicated id resolves to the earliest node.
std::optional<ZonePlace> SearchZone(std::uint16_t id)
{
    const std::span<NodeRecord> nodes = NodesInUse();
    for (int n = 0; n < int(nodes.size()); ++n) {
        const std::span<ZoneRecord> zones = ZonesOf(nodes[n]);
        for (int z = 0; z < int(zones.size()); ++z)
            if (zones[z].Id == id)
                return ZonePlace{n, z};
    }
    return std::nullopt;
}

bool PickerShown()
{
    // An unset hook counts as no picker shown.
    return AutoPage.NodePickerShown && AutoPage.NodePickerShown();
}

bool HaveZones(const AutoRecord& act, const AutoRecord& exe)
{
    return act.ZoneId != NoZone && exe.ZoneId != NoZone;
}

bool HaveCodes(const AutoRecord& act, const AutoRecord& exe)
{
    return act.Code != NotChosen && exe.Code != NotChosen;
}

void SetCaption(AutoRecord& side)
{
    // A side whose id is not found, NoZone included, keeps its caption.
    if (const std::optional<ZonePlace> place = SearchZone(side.ZoneId))
        side.Caption = ZoneCaption(side.ZoneId, Data::Nodes[place->node].Zones[place->zone].Name);
}

void ExchangeRows(int a, int b)
{
    std::swap(Data::AutoAct[a], Data::AutoAct[b]);
    std::swap(Data::AutoExe[a], Data::AutoExe[b]);
}

template <class Predicate>
void DropRowsWhere(Predicate drop)
{
    // Compacts both arrays in one pass, copying each kept row down to the next free slot so kept
    // rows keep their order; slots past the new count are left as they were. Example: with rows 0
    // to 3 and row 1 dropped, rows 2 and 3 move to 1 and 2, and AutoCount becomes 3.
    int kept = 0;
    for (int i = 0; i < RulesInUse(); ++i) {
        if (drop(Data::AutoAct[i], Data::AutoExe[i]))
            continue;
        if (kept != i) {
            Data::AutoAct[kept] = Data::AutoAct[i];
            Data::AutoExe[kept] = Data::AutoExe[i];
        }
        ++kept;
    }
    Data::AutoCount = static_cast<std::uint8_t>(kept);
}

} // namespace

AutoRecord EmptySide()
{
    // Only the zone, caption, zone type and code are set here; a caller that needs an executor's
    // NodeAddr sets it itself.
    AutoRecord side;
    side.ZoneId = NoZone;
    side.Caption = QStringLiteral("  -?");
    side.ZoneType = NotChosen;
    side.Code = NotChosen;
    return side;
}

bool RowComplete(int row)
{
    return HaveZones(Data::AutoAct[row], Data::AutoExe[row]) && HaveCodes(Data::AutoAct[row], Data::AutoExe[row]);
}

int RulesInUse()
{
    // AutoCount is a byte that can exceed MaxRules; capping it here keeps every loop over the rows
    // within the arrays.
    return std::min<int>(Data::AutoCount, Data::MaxRules);
}

std::uint8_t FindZoneById(std::uint16_t id)
{
    const std::optional<ZonePlace> place = SearchZone(id);
    Data::FoundNode = place ? place->node : 0;
    Data::FoundZone = place ? place->zone : 0;
    return place ? OpDone : OpRefused;
}

QString ZoneCaption(std::uint16_t id, const QString& zoneName)
{
    // Example: id 12 and the name "Hall" give "  0012: Hall"; a longer name is cut so that the
    // whole is 24 characters.
    return (QStringLiteral("  ") + IntToStrZ(id, 4) + QStringLiteral(": ") + zoneName).left(CaptionWidth);
}

namespace {

// The row operations act on the selected row; a selection left over from a larger table (the
// rows were dropped or reloaded under it) refuses them rather than reach past the rows in use.
bool SelectionStale(int used)
{
    // With no rows in use only row 0 counts as fresh, because std::max keeps the bound at 1.
    return Data::AutoRow < 0 || Data::AutoRow >= std::max(used, 1);
}

} // namespace

std::uint8_t AddAutoRow()
{
    const int used = RulesInUse();
    // With an empty table the selection is not checked, because the new row becomes row 0 whatever
    // AutoRow held.
    if (PickerShown() || used >= Data::MaxRules || (used > 0 && SelectionStale(used)))
        return OpRefused;
    if (used == 0) {
        Data::AutoRow = 0;
    } else {
        // Moves the rows after the selection down one place, working from the end backwards so
        // that no row is overwritten before it moves. The used < MaxRules test leaves room for one
        // more. Example: with used 4 and AutoRow 1, rows 2 and 3 move to 3 and 4, and the new
        // empty row is 2.
        for (auto* side : {&Data::AutoAct, &Data::AutoExe})
            std::move_backward(side->begin() + Data::AutoRow + 1, side->begin() + used, side->begin() + used + 1);
        ++Data::AutoRow;
    }
    Data::AutoCount = static_cast<std::uint8_t>(used + 1);
    Data::AutoAct[Data::AutoRow] = EmptySide();
    Data::AutoExe[Data::AutoRow] = EmptySide();
    // Only an executor carries a node address; NotChosen marks that it names no node yet.
    Data::AutoExe[Data::AutoRow].NodeAddr = NotChosen;
    return OpDone;
}

std::uint8_t DeleteAutoRow()
{
    const int used = RulesInUse();
    if (PickerShown() || used == 0 || SelectionStale(used))
        return OpRefused;
    // The rows after the selected one move up by one; the old last row stays in the array beyond
    // the new count.
    for (auto* side : {&Data::AutoAct, &Data::AutoExe})
        std::move(side->begin() + Data::AutoRow + 1, side->begin() + used, side->begin() + Data::AutoRow);
    Data::AutoCount = static_cast<std::uint8_t>(used - 1);
    // Deleting the last row selects the one before it; deleting the only row leaves AutoRow at 0.
    if (Data::AutoRow == Data::AutoCount && Data::AutoRow > 0)
        --Data::AutoRow;
    return OpDone;
}

std::uint8_t MoveAutoRowUp()
{
    // The first row cannot move up; the swap keeps the moved rule selected.
    if (PickerShown() || Data::AutoRow == 0 || SelectionStale(RulesInUse()))
        return OpRefused;
    ExchangeRows(Data::AutoRow - 1, Data::AutoRow);
    --Data::AutoRow;
    return OpDone;
}

std::uint8_t MoveAutoRowDown()
{
    // An empty table has no row to move: refused like the last row.
    if (PickerShown() || Data::AutoRow >= RulesInUse() - 1 || SelectionStale(RulesInUse()))
        return OpRefused;
    ExchangeRows(Data::AutoRow, Data::AutoRow + 1);
    ++Data::AutoRow;
    return OpDone;
}

void SetActivatorCaption(int row)
{
    SetCaption(Data::AutoAct[row]);
}

void SetExecutorCaption(int row)
{
    SetCaption(Data::AutoExe[row]);
}

void DropRowsWithoutZone()
{
    DropRowsWhere([](const AutoRecord& act, const AutoRecord& exe) { return !HaveZones(act, exe); });
}

void DropRowsWithoutAction()
{
    DropRowsWhere([](const AutoRecord& act, const AutoRecord& exe) { return !HaveCodes(act, exe); });
}
