// The КОНФИГ.-2 page: the automation rules in AutoGrid, the pickers AutoNodeGrid and
// AutoZoneGrid that make a zone the activator or executor of a rule, and the list EventBox of
// the events or commands that fit the zone type of a side.
#include "AutomationPage.h"

#include "Auto.h"
#include "AutoPick.h"
#include "Catalogue.h"
#include "Data.h"
#include "DropDownList.h"
#include "FormControl.h"
#include "GridCells.h"
#include "IntToStrZ.h"
#include "NetNodes.h"
#include "TForm1.h"
#include "Texts.h"

#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <array>

using namespace Data;

namespace {

// The columns of AutoGrid, as FillRuleRow fills them: 0 row number, 1 activator zone, 2 its type,
// 3 event, 4 arrow, 5 executor zone, 6 its type, 7 command.
constexpr int ActivatorCol = 1;
constexpr int EventCol = 3;
constexpr int ExecutorCol = 5;
constexpr int CommandCol = 7;
// Values of AutoEdit while a pick is under way, equal to the column the pick was started from;
// ShowAutoGrid sets AutoEdit to 0 when no pick is under way.
constexpr std::uint8_t PickingActivator = 1;
constexpr std::uint8_t PickingExecutor = 5;
// The grid lines counted into AutoGrid's width on top of the column widths.
constexpr int RuleGridLines = 12;
constexpr int RulesInView = 19; // shown without a scroll bar
constexpr int NodesInView = 16;
constexpr int ZonesInView = 16;
constexpr int NodeLabelWidth = 175;
constexpr int PickerTextWidth = 17;
// Nodes with exactly one zone, picked with a double click on the node itself.
bool Picking()
{
    // True only from OpenPickers until the next ShowAutoGrid, which resets AutoEdit to 0.
    return AutoEdit == PickingActivator || AutoEdit == PickingExecutor;
}

int ScrollBarWidth(const QWidget* widget)
{
    // The width the style gives a scroll bar, added to a grid or taken from a column where one can
    // appear.
    return widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int ColumnsWidth(const StringGrid* grid)
{
    int width = 0;
    for (int col = 0; col < grid->ColCount(); ++col)
        width += grid->ColWidth(col);
    return width;
}

// Two blanks before a name, the whole cut to the picker's column.
QString PickerText(const QString& name)
{
    return (QStringLiteral("  ") + name).left(PickerTextWidth);
}

void EmptyRow(StringGrid* grid, int row)
{
    for (int col = 0; col < grid->ColCount(); ++col)
        grid->SetCell(col, row, {});
}

void FillRuleRow(StringGrid* grid, int gridRow, int rule)
{
    // The grid row is rule + 1 because row 0 of each grid is the heading; the rule number is
    // written as two digits.
    const AutoRecord& act = AutoAct[rule];
    const AutoRecord& exe = AutoExe[rule];
    const QString texts[] = {IntToStrZ(static_cast<std::uint16_t>(rule), 2),
                             act.Caption,
                             ZoneTypeText(act.ZoneType),
                             TriggerText(act.Code),
                             QStringLiteral("-->"),
                             exe.Caption,
                             ZoneTypeText(exe.ZoneType),
                             CommandText(exe.Code)};
    for (int col = 0; col < 8; ++col)
        grid->SetCell(col, gridRow, texts[col]);
}

// Headings are centred, so are the given columns; the rest is aligned left.
void DrawCell(const StringGrid* grid, QPainter& p, int col, int row, const QRect& rect, bool selected, bool centred,
              const QColor* background = nullptr)
{
    // Fixed cells, which are the headings, are always centred.
    const Qt::Alignment align = centred || grid->IsFixed(col, row) ? Qt::AlignHCenter : Qt::AlignLeft;
    grid->DrawStandardCell(p, col, row, rect, selected, align, background);
}

// The grid shows its heading and rows data rows without a scroll bar.
void FitRows(StringGrid* grid, int rows)
{
    // One row height for each data row plus the heading row, and the frame on both sides.
    grid->resize(grid->width(), (rows + 1) * grid->DefaultRowHeight() + 2 * grid->frameWidth());
}

void OpenPickers(TForm1& form)
{
    // AutoCol is the column that was double-clicked, so anything but the activator column starts a
    // pick for the executor.
    AutoEdit = AutoCol == ActivatorCol ? PickingActivator : PickingExecutor;
    const std::uint16_t id = (AutoEdit == PickingActivator ? AutoAct : AutoExe)[AutoRow].ZoneId;
    // Only the rule being picked for stays in the grid, and it stays the selected rule.
    SavedAutoRow = AutoRow;
    // The grid shrinks to its heading and one data row, which shows the rule at AutoRow whatever
    // its number.
    form.AutoGrid->SetRowCount(2);
    AutoRow = SavedAutoRow;
    FillRuleRow(form.AutoGrid, 1, AutoRow);
    form.AutoGrid->Select(AutoCol, 1);
    // The width leaves no room for a scroll bar, since a single row never needs one.
    form.AutoGrid->resize(ColumnsWidth(form.AutoGrid) + RuleGridLines * form.AutoGrid->GridLineWidth(),
                          form.AutoGrid->height());
    // The pickers open at the side's current zone. For a side without a zone, or one whose zone is
    // no longer found, FoundNode and FoundZone are 0, so the pickers start at the first node and
    // zone.
    FindZoneById(id);
    form.ShowAutoNodeGrid(FoundNode);
    // ShowAutoZoneGrid lists the zones of PickNode, so PickNode must be set before it is called.
    PickNode = FoundNode;
    form.ShowAutoZoneGrid(FoundZone);
    PickZone = FoundZone;
    form.AutoNodeGrid->show();
    form.AutoZoneGrid->show();
}

void OpenEventBox(TForm1& form)
{
    // AutoCol is the event or command column here; which of the two it is decides the side.
    const RuleSide side = AutoCol == EventCol ? RuleSide::Activator : RuleSide::Executor;
    const AutoRecord& rule = (side == RuleSide::Activator ? AutoAct : AutoExe)[AutoRow];
    const std::span<const std::uint8_t> codes = OfferedCodes(side, rule.ZoneType);
    form.EventBox->clear();
    int present = -1;
    // The list holds at most as many codes as EventCodes; EventCodes[k] maps item k back to its
    // code when EventBoxCloseUp stores the choice.
    for (std::size_t k = 0; k < codes.size() && k < EventCodes.size(); ++k) {
        form.EventBox->addItem(side == RuleSide::Activator ? TriggerText(codes[k]) : CommandText(codes[k]));
        EventCodes[k] = codes[k];
        if (codes[k] == rule.Code)
            present = static_cast<int>(k);
    }
    // present stays -1 when the side's current code is not among those offered.
    form.EventBox->SetItemIndex(present);
    NameAfterHeading(form.EventBox, form.AutoGrid, AutoCol);
    // Row AutoRow + 1 because of the heading; the cell's corner is mapped from the grid's viewport
    // to the list's parent, so the list lies over the selected cell.
    const QRect cell = form.AutoGrid->CellRect(AutoCol, AutoRow + 1);
    const QPoint at = form.AutoGrid->viewport()->mapTo(form.EventBox->parentWidget(), cell.topLeft());
    form.EventBox->setGeometry(at.x(), at.y(), form.AutoGrid->ColWidth(EventCol), form.EventBox->height());
    form.EventBox->show();
    form.EventBox->raise();
    form.EventBox->setFocus();
}

void RowOperation(TForm1& form, std::uint8_t (*operation)())
{
    // A refused operation leaves the grid as it was.
    if (operation() == OpDone)
        form.ShowAutoGrid(AutoRow);
}

} // namespace

void TForm1::ShowAutoGrid(int row)
{
    // The list belongs to a cell of the rows being redrawn: it must not store its code into
    // whichever rule then sits at the selection.
    EventBox->hide();
    // Ends any pick: Picking() is false from here on, and the picked cell loses its highlight.
    AutoEdit = 0;
    const int used = RulesInUse();
    // Room for a scroll bar is added only when there are more rules than RulesInView.
    AutoGrid->resize(ColumnsWidth(AutoGrid) + RuleGridLines * AutoGrid->GridLineWidth()
                         + (used > RulesInView ? ScrollBarWidth(AutoGrid) : 0),
                     AutoGrid->height());
    // An empty table still shows one blank data row, and row 0 is selected.
    if (used == 0) {
        AutoGrid->SetRowCount(2);
        AutoRow = 0;
        EmptyRow(AutoGrid, 1);
    } else {
        AutoGrid->SetRowCount(used + 1);
        // Example: row 7 with 5 rules selects rule 4; a negative row selects rule 0.
        AutoRow = std::clamp(row, 0, used - 1);
        for (int rule = 0; rule < used; ++rule)
            FillRuleRow(AutoGrid, rule + 1, rule);
        // A rule moved by one row stays in view.
        if (AutoGrid->TopRow() - AutoRow == 2)
            AutoGrid->SetTopRow(AutoGrid->TopRow() - 1);
        // Example: with TopRow 3, a selection at rule 21 gives 18, so the view scrolls down one
        // row to TopRow 4.
        if (AutoRow - AutoGrid->TopRow() > 17)
            AutoGrid->SetTopRow(AutoGrid->TopRow() + 1);
    }
    // Selects column 0 of the rule's grid row, AutoRow + 1.
    AutoGrid->Select(0, AutoRow + 1);
}

void TForm1::ShowAutoNodeGrid(int row)
{
    const std::span<NodeRecord> nodes = NodesInUse();
    const int count = static_cast<int>(nodes.size());
    // With no nodes the picker shows one blank row.
    if (count == 0) {
        AutoNodeGrid->SetRowCount(2);
        EmptyRow(AutoNodeGrid, 1);
    } else {
        AutoNodeGrid->SetRowCount(count + 1);
        // The type column gives up a scroll bar's width when more than NodesInView nodes are
        // listed, keeping the grid's total width.
        AutoNodeGrid->SetColWidth(1, NodeLabelWidth - (count > NodesInView ? ScrollBarWidth(AutoNodeGrid) : 0));
        for (int i = 0; i < count; ++i) {
            // Columns: index as two digits, device label, name, and bus address as three digits.
            AutoNodeGrid->SetCell(0, i + 1, IntToStrZ(static_cast<std::uint16_t>(i), 2));
            AutoNodeGrid->SetCell(1, i + 1, DevicePickerLabel(nodes[i].DeviceType));
            AutoNodeGrid->SetCell(2, i + 1, PickerText(nodes[i].Name));
            AutoNodeGrid->SetCell(3, i + 1, IntToStrZ(nodes[i].Address, 3));
        }
        // When the selected node would fall below the visible rows, it is put eight rows below the
        // top, and the last rows are shown instead when that would leave blank space at the end.
        // Example: 30 nodes, row 20, TopRow 1 gives 21 > 15, so TopRow becomes 12; 30 - 12 + 1 =
        // 19 is not below 17, so it stays. Row 28 would give TopRow 20, then 11 < 17, so TopRow
        // becomes 15.
        if (row + 2 - AutoNodeGrid->TopRow() > 15) {
            AutoNodeGrid->SetTopRow(row - 8);
            if (count - AutoNodeGrid->TopRow() + 1 < 17)
                AutoNodeGrid->SetTopRow(count - 15);
        }
    }
    AutoNodeGrid->Select(0, row + 1);
}

void TForm1::ShowAutoZoneGrid(int row)
{
    const std::span<NodeRecord> nodes = NodesInUse();
    // A PickNode out of range, because there are no nodes or the index is stale, shows the heading
    // only.
    if (PickNode < 0 || PickNode >= int(nodes.size())) {
        AutoZoneGrid->SetRowCount(1);
        return;
    }
    const NodeRecord& node = nodes[PickNode];
    const std::span<ZoneRecord> zones = ZonesOf(nodes[PickNode]);
    if (zones.empty()) {
        // A device without zones shows one empty row; a code outside the catalogue none.
        AutoZoneGrid->SetRowCount(FindDeviceType(node.DeviceType) ? 2 : 1);
        EmptyRow(AutoZoneGrid, 1);
    } else {
        AutoZoneGrid->SetRowCount(static_cast<int>(zones.size()) + 1);
        for (int z = 0; z < int(zones.size()); ++z) {
            // Zone id as four digits, then name, then type indented by three blanks.
            AutoZoneGrid->SetCell(0, z + 1, IntToStrZ(zones[z].Id, 4));
            AutoZoneGrid->SetCell(1, z + 1, PickerText(zones[z].Name));
            AutoZoneGrid->SetCell(2, z + 1, QStringLiteral("   ") + ZoneTypeText(zones[z].Type));
        }
    }
    AutoZoneGrid->Select(0, row + 1);
}

void TForm1::AutoGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected)
{
    // Only row 1 can hold the rule being picked for, since OpenPickers shrinks the grid to it; the
    // zone cell of the side being picked is highlighted.
    const bool picked = row == 1
                        && ((AutoEdit == PickingActivator && col == ActivatorCol)
                            || (AutoEdit == PickingExecutor && col == ExecutorCol));
    // The row number and arrow columns are centred.
    DrawCell(AutoGrid, p, col, row, rect, selected, col == 0 || col == 4,
             picked ? &StringGrid::HighlightColor : nullptr);
}

void TForm1::AutoNodeGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected)
{
    DrawCell(AutoNodeGrid, p, col, row, rect, selected, col == 0 || col == 3);
}

void TForm1::AutoZoneGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected)
{
    // The zone picker paints its selected cell in the highlight colour.
    DrawCell(AutoZoneGrid, p, col, row, rect, selected, col == 0, selected ? &StringGrid::HighlightColor : nullptr);
}

void TForm1::AutoGridSelectCell(int col, int row)
{
    // While picking, the grid holds only the rule being picked for, in its row 1; a click
    // there must not make the pick go to rule 0.
    if (Picking())
        return;
    AutoCol = static_cast<std::uint8_t>(col);
    // Grid row 1 is rule 0. The heading row gives -1, which the double click, the close-up and the
    // row operations all refuse.
    AutoRow = row - 1;
    // Moving to another cell puts the list away, so a pending choice cannot land in the newly
    // selected cell.
    EventBox->hide();
}

void TForm1::AutoNodeGridSelectCell(int, int row)
{
    // Selecting the same node again keeps its zone selection.
    if (row - 1 == PickNode)
        return;
    PickNode = row - 1;
    // A newly chosen node starts at its first zone.
    PickZone = 0;
    ShowAutoZoneGrid(0);
}

void TForm1::AutoZoneGridSelectCell(int, int row)
{
    PickZone = row - 1;
}

void TForm1::AutoGridDblClick()
{
    // There is nothing to edit with no rules or no nodes, and a double click while the zone picker
    // is open is ignored.
    if (RulesInUse() == 0 || NodesInUse().empty() || !AutoZoneGrid->isHidden())
        return;
    EventBox->hide();
    // This is checked after the list is hidden: a click on the heading leaves AutoRow at -1.
    if (AutoRow < 0 || AutoRow >= RulesInUse())
        return;
    switch (AutoCol) {
    case ActivatorCol:
    case ExecutorCol: OpenPickers(*this); break;
    case EventCol:
    case CommandCol: OpenEventBox(*this); break;
    // A double click in any other column ends a pick.
    default: AutoEdit = 0; break;
    }
}

void TForm1::AutoNodeGridDblClick()
{
    const std::span<NodeRecord> nodes = NodesInUse();
    if (PickNode < 0 || PickNode >= int(nodes.size()))
        return;
    // A device with this trait is taken straight from the node list, with PickZone as
    // AutoNodeGridSelectCell left it (0 after a new node is chosen).
    if (HasTrait(nodes[PickNode].DeviceType, DeviceTrait::PickedWithNode))
        AutoZoneGridDblClick();
}

void TForm1::AutoZoneGridDblClick()
{
    // A double click in the zone picker outside a pick does nothing.
    if (!Picking())
        return;
    // AutoRow is still the rule OpenPickers restored, because AutoGridSelectCell ignores clicks
    // while a pick is under way.
    PickZoneForRule(AutoEdit == PickingActivator ? RuleSide::Activator : RuleSide::Executor, AutoRow, PickNode,
                    PickZone);
    // Closing the pickers redraws the full grid with the same rule selected.
    CloseAutoPickers(AutoRow);
}

void TForm1::EventBoxCloseUp()
{
    // A close-up of a list that was put away meanwhile stores nothing.
    const int item = EventBox->ItemIndex();
    // The item must also index both the list and EventCodes, and the selection must name a rule in
    // use; AutoCol tells which side takes the code.
    const bool stored = !EventBox->isHidden() && (AutoCol == EventCol || AutoCol == CommandCol) && item >= 0
                        && item < std::min<int>(EventBox->count(), EventCodes.size()) && AutoRow >= 0
                        && AutoRow < RulesInUse();
    if (stored) {
        // The cell text is set at once, so the grid shows the choice without a redraw.
        AutoGrid->SetCell(AutoCol, AutoRow + 1, EventBox->itemText(item));
        (AutoCol == EventCol ? AutoAct : AutoExe)[AutoRow].Code = EventCodes[item];
    }
    EventBox->hide();
}

void TForm1::AutoGridKeyPress(QChar key)
{
    // Keys also reach the rule grid during a pick, so Escape there closes the pickers too.
    if (!AutoNodeGrid->isHidden())
        AutoNodeGridKeyPress(key);
}

void TForm1::AutoNodeGridKeyPress(QChar key)
{
    // Escape closes both pickers and leaves the rule as it was.
    if (key == QChar(27))
        CloseAutoPickers(AutoRow);
}

void TForm1::AutoZoneGridKeyPress(QChar key)
{
    AutoNodeGridKeyPress(key);
}

void TForm1::AddAuto_ButtClick()
{
    RowOperation(*this, AddAutoRow);
}

void TForm1::DelAuto_ButtClick()
{
    RowOperation(*this, DeleteAutoRow);
}

void TForm1::UpAuto_ButtClick()
{
    RowOperation(*this, MoveAutoRowUp);
}

void TForm1::DownAuto_ButtClick()
{
    RowOperation(*this, MoveAutoRowDown);
}

void TForm1::CloseAutoPickers(int row)
{
    // Both pickers are hidden before the redraw, so the NodePickerShown hook reports false and the
    // row operations work again.
    AutoNodeGrid->hide();
    AutoZoneGrid->hide();
    ShowAutoGrid(row);
}

void SetUpAutoPage(TForm1& form)
{
    // The controls are looked up in the form by their object names.
    form.AutoGrid = FormControl<StringGrid>(form, "AutoGrid");
    form.AutoNodeGrid = FormControl<StringGrid>(form, "AutoNodeGrid");
    form.AutoZoneGrid = FormControl<StringGrid>(form, "AutoZoneGrid");
    form.EventBox = FormControl<DropDownList>(form, "EventBox");
    form.AddAuto_Butt = FormControl<QPushButton>(form, "AddAuto_Butt");
    form.DelAuto_Butt = FormControl<QPushButton>(form, "DelAuto_Butt");
    form.UpAuto_Butt = FormControl<QPushButton>(form, "UpAuto_Butt");
    form.DownAuto_Butt = FormControl<QPushButton>(form, "DownAuto_Butt");
    // The column order matches ActivatorCol, EventCol, ExecutorCol and CommandCol above.
    FitColumns(form.AutoGrid,
               {{30, ""},
                {175, "ЗОНА - АКТИВАТОР"},
                {60, "ТИП"},
                {130, "СОБЫТИЕ"},
                {30, ""},
                {175, "ЗОНА - ИСПОЛНИТЕЛЬ"},
                {60, "ТИП"},
                {130, "ДЕЙСТВИЕ"}},
               12);
    FitColumns(form.AutoNodeGrid, {{30, nullptr}, {175, "ТИП ПРИБОРА"}, {130, "НАЗВАНИЕ"}, {58, "АДРЕС"}}, 8);
    form.AutoNodeGrid->SetColCount(4);
    // The zone picker stands right of the node picker, whatever width the node picker has.
    form.AutoZoneGrid->move(form.AutoNodeGrid->x() + form.AutoNodeGrid->width() + 30, form.AutoZoneGrid->y());
    FitColumns(form.AutoZoneGrid, {{45, "ЗОНА"}, {189, "НАЗВАНИЕ"}, {130, "ТИП"}}, 7);
    form.AutoZoneGrid->SetColCount(3);
    FitRows(form.AutoGrid, RulesInView);
    FitRows(form.AutoNodeGrid, NodesInView);
    FitRows(form.AutoZoneGrid, ZonesInView);

    // One entry per grid, wired in the loop below; each handler is a TForm1 member called through
    // a member pointer.
    const struct {
        StringGrid* grid;
        void (TForm1::*draw)(QPainter&, int, int, const QRect&, bool);
        void (TForm1::*select)(int, int);
        void (TForm1::*dblClick)();
        void (TForm1::*keyPress)(QChar);
    } grids[] = {
        {form.AutoGrid, &TForm1::AutoGridDrawCell, &TForm1::AutoGridSelectCell, &TForm1::AutoGridDblClick,
         &TForm1::AutoGridKeyPress},
        {form.AutoNodeGrid, &TForm1::AutoNodeGridDrawCell, &TForm1::AutoNodeGridSelectCell,
         &TForm1::AutoNodeGridDblClick, &TForm1::AutoNodeGridKeyPress},
        {form.AutoZoneGrid, &TForm1::AutoZoneGridDrawCell, &TForm1::AutoZoneGridSelectCell,
         &TForm1::AutoZoneGridDblClick, &TForm1::AutoZoneGridKeyPress},
    };
    for (const auto& g : grids) {
        g.grid->OnDrawCell = [&form, draw = g.draw](QPainter& p, int col, int row, const QRect& rect, bool selected) {
            (form.*draw)(p, col, row, rect, selected);
        };
        // The bool& of OnSelectCell is left untouched, so these handlers never refuse a selection.
        g.grid->OnSelectCell = [&form, select = g.select](int col, int row, bool&) { (form.*select)(col, row); };
        g.grid->OnDblClick = [&form, dblClick = g.dblClick] { (form.*dblClick)(); };
        g.grid->OnKeyPress = [&form, keyPress = g.keyPress](QChar key) { (form.*keyPress)(key); };
    }
    QObject::connect(form.EventBox, &DropDownList::CloseUp, &form, &TForm1::EventBoxCloseUp);
    QObject::connect(form.AddAuto_Butt, &QPushButton::clicked, &form, &TForm1::AddAuto_ButtClick);
    QObject::connect(form.DelAuto_Butt, &QPushButton::clicked, &form, &TForm1::DelAuto_ButtClick);
    QObject::connect(form.UpAuto_Butt, &QPushButton::clicked, &form, &TForm1::UpAuto_ButtClick);
    QObject::connect(form.DownAuto_Butt, &QPushButton::clicked, &form, &TForm1::DownAuto_ButtClick);

    // These hooks let the rule table learn that a picker is open and ask for redraws without
    // knowing the form.
    AutoPage.NodePickerShown = [&form] { return !form.AutoNodeGrid->isHidden(); };
    AutoPage.ClosePickersAndShow = [&form](int row) { form.CloseAutoPickers(row); };
    // A configuration built or parsed may have dropped or replaced the rule being picked for.
    AutoPage.ShowAutoGrid = AutoPage.ClosePickersAndShow;
    // On teardown the hooks are reset to empty, so the rule table goes back to working on its own
    // and no hook calls into the form.
    form.AddTeardown([] { AutoPage = {}; });
}
