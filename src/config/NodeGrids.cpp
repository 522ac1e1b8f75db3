// The КОНФИГ.-1 page's two grids: the node table in NodesGrid and the zones of the selected node
// in ZoneGrid, their drawing, the selection that CurNode, CurZone, CfgCol and ZoneRow follow,
// and the node buttons of the tool bar.
#include "Catalogue.h"
#include "Data.h"
#include "GridCells.h"
#include "IntToStrZ.h"
#include "NetNodes.h"
#include "TForm1.h"
#include "Texts.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStyle>

using namespace Data;

namespace {

const QColor FlashColor{234, 58, 0};
const QColor UserNumberColor{0, 0, 255};
constexpr int RowsInView = 16;
// This is the node grid's column count, used for its width.
constexpr int NodeColumns = 4;
constexpr int GroupColumn = 3;
constexpr int NumberColumn = 4;

void EmptyRow(StringGrid* grid, int row)
{
    for (int col = 0; col < grid->ColCount(); ++col)
        SetCell(grid, col, row, QString());
}

// A catalogue type without zones shows one empty zone row; a type outside the catalogue none.
int ZoneRowCount(const NodeRecord& node, int zones)
{
    // Example: 8 zones give 9 rows (the heading plus 8), a catalogue type with 0 zones gives 2,
    // and an unknown type gives only the heading row.
    if (zones > 0)
        return zones + 1;
    return FindDeviceType(node.DeviceType) ? 2 : 1;
}

QColor Background(const StringGrid* grid, int col, int row, bool selected)
{
    if (selected)
        return StringGrid::SelectedColor;
    return grid->IsFixed(col, row) ? StringGrid::FixedColor : QColor(Qt::white);
}

} // namespace

void TForm1::ShowNodesGrid()
{
    const std::span<NodeRecord> nodes = NodesInUse();
    // An empty table still shows one blank row under the heading.
    if (nodes.empty()) {
        NodesGrid->SetRowCount(2);
        EmptyRow(NodesGrid, 1);
    } else {
        const int count = static_cast<int>(nodes.size());
        // CurNode is put back after SetRowCount in case the resize moved the selection and its
        // handler changed CurNode.
        SavedCurNode = CurNode;
        NodesGrid->SetRowCount(count + 1);
        CurNode = SavedCurNode;

        // Each column counts two grid lines. A scroll bar width is added when there are more than
        // RowsInView nodes.
        int width = NodeColumns * 2 * NodesGrid->GridLineWidth();
        for (int col = 0; col < NodeColumns; ++col)
            width += NodesGrid->ColWidth(col);
        if (count > RowsInView)
            width += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        NodesGrid->resize(width, NodesGrid->height());

        for (int i = 0; i < count; ++i) {
            const NodeRecord& node = nodes[i];
            SetCell(NodesGrid, 0, i + 1, IntToStrZ(static_cast<std::uint16_t>(i), 2));
            SetCell(NodesGrid, 1, i + 1, DeviceLabel(node.DeviceType));
            SetCell(NodesGrid, 2, i + 1, QStringLiteral("  ") + node.Name);
            SetCell(NodesGrid, 3, i + 1, IntToStrZ(node.Address, 3));
        }

        // The selected row comes into view one row at a time, within the new row count's range.
        NodesGrid->doItemsLayout();
        // When the selected row sits just above the top row, the view scrolls up one row. Example:
        // CurNode 4 with top row 6 gives a top of 5.
        if (NodesGrid->TopRow() == CurNode + 2)
            NodesGrid->SetTopRow(CurNode + 1);
        const int top = NodesGrid->TopRow();
        // Example: top row 3 and CurNode 18 give 15, which is more than 14, so the top becomes 4.
        if (CurNode - top > RowsInView - 2)
            NodesGrid->SetTopRow(top + 1);
    }
    NodesGrid->Select(0, CurNode + 1);
    ShowZoneGrid();
}

void TForm1::ShowZoneGrid()
{
    if (NodesInUse().empty()) {
        ZoneGrid->SetRowCount(2);
        EmptyRow(ZoneGrid, 1);
    } else {
        // CurZone is saved and put back for the same reason as CurNode in ShowNodesGrid.
        SavedCurZone = CurZone;
        NodeRecord& node = Nodes[CurNode];
        const int zones = static_cast<int>(ZonesOf(node).size());
        const int rows = ZoneRowCount(node, zones);
        ZoneGrid->SetRowCount(rows);
        if (zones > 0)
            FillZoneRows(rows);
        else if (rows == 2)
            EmptyRow(ZoneGrid, 1);
        CurZone = SavedCurZone;
    }
    // Selects column 0 of the current zone's row; on an empty table that is row 1.
    ZoneGrid->Select(0, CurZone + 1);
}

void TForm1::FillZoneRows(int rowCount)
{
    const NodeRecord& node = Nodes[CurNode];
    // Row k + 1 shows zone k; row 0 is the heading.
    for (int k = 0; k + 1 < rowCount; ++k) {
        const ZoneRecord& zone = node.Zones[k];
        const int row = k + 1;
        SetCell(ZoneGrid, 0, row, IntToStrZ(zone.Id, 4));
        SetCell(ZoneGrid, 1, row, QStringLiteral("  ") + zone.Name);
        SetCell(ZoneGrid, 2, row, ZoneTypeText(zone.Type));
        // A group above 9 shows an empty cell.
        SetCell(ZoneGrid, GroupColumn, row, zone.Group <= 9 ? IntToStrZ(zone.Group, 2) : QString());
        const bool userSet = zone.CondNum >= UserNumberBase;
        // Example: a stored 1042 shows 42 marked, while a stored 42 shows 42 unmarked.
        const auto shown = static_cast<std::uint16_t>(userSet ? zone.CondNum - UserNumberBase : zone.CondNum);
        SetCell(ZoneGrid, NumberColumn, row, IntToStrZ(shown, 4), userSet);
    }
}

void TForm1::NodesGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected)
{
    p.fillRect(rect, Background(NodesGrid, col, row, selected));
    const bool centred = row == 0 || col == 0 || col == 3;
    DrawCellText(p, rect, NodesGrid->Cell(col, row), centred ? Qt::AlignHCenter : Qt::AlignLeft);
}

void TForm1::ZoneGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected)
{
    // The flash frame goes to the double-clicked cell, whichever cell is painted first.
    const bool flash = ZoneFlash && col == CfgCol && row == ZoneRow;
    // A selected cell that is flashing gets the flash colour as its outer frame.
    QColor fill = selected && flash ? FlashColor : Background(ZoneGrid, col, row, selected);
    // While grouping, every data cell of the group column is lit, whether selected or not.
    if (row > 0 && col == GroupColumn && ZoneHilite == 1)
        fill = StringGrid::HighlightColor;
    p.fillRect(rect, fill);
    if (flash) {
        // The flag is cleared on the first paint, so the frame appears once.
        ZoneFlash = 0;
        p.fillRect(rect.adjusted(2, 2, -2, -2), StringGrid::SelectedColor);
    }
    // User-set numbers are drawn bold in blue.
    const bool userSet = row > 0 && col == NumberColumn && CellMarked(ZoneGrid, col, row);
    const bool centred = row == 0 || col == 0 || col == GroupColumn || col == NumberColumn;
    DrawCellText(p, rect, ZoneGrid->Cell(col, row), centred ? Qt::AlignHCenter : Qt::AlignLeft,
                 userSet ? UserNumberColor : QColor(Qt::black), userSet);
}

void TForm1::NodesGridSelectCell(int col, int row)
{
    if (NodesInUse().empty())
        return;
    // An open address editor of kind 1 and an open name editor of kind 1 are committed before the
    // selection changes. Editors of other kinds are hidden without being committed.
    if (!AddrEdit->isHidden() && AddrEditKind == 1)
        AddrEditChange();
    AddrEdit->hide();
    if (!NameEdit->isHidden() && EditKind == 1)
        NameEditKeyDown(Qt::Key_Return);
    NameEdit->hide();
    // This is read before hiding the group list. Leaving the list on the same node still has to
    // rebuild the zone grid, which ShowGroupGrid cut to two rows.
    const bool grouping = !GroupGrid->isHidden();
    HideGroupGrid();
    if (row - 1 != CurNode) {
        TypeBox->hide(); // its choice belongs to a zone of the node being left
        CurNode = row - 1;
        CurZone = 0;
        ShowZoneGrid();
    } else if (grouping) {
        ShowZoneGrid();
    }
    CfgCol = col;
}

void TForm1::ZoneGridSelectCell(int col, int row)
{
    // While the group list is open, the zone grid holds only the zone being grouped, so CurZone
    // stays.
    if (GroupGrid->isHidden()) {
        if (!NameEdit->isHidden()) {
            // Only a zone-name edit (kind 3) is committed; other name edits are dropped by hiding.
            if (EditKind == 3)
                NameEditKeyDown(Qt::Key_Return);
            NameEdit->hide();
        }
        CurZone = row - 1;
    }
    AddrEdit->hide();
    TypeBox->hide();
    CfgCol = col;
    // ZoneRow keeps the grid row that the flash frame is drawn on.
    ZoneRow = row;
}

void TForm1::NodesGridTopLeftChanged()
{
    AddrEdit->hide(); // what it showed is stored already
}

void TForm1::ADD_ButtClick(std::uint8_t type)
{
    // The editors are closed before the node table changes and the rows move.
    CloseCellEditors();
    // A refused operation leaves the grids as they are.
    if (AddNode(type) == OpDone)
        ShowNodesGrid();
}

void TForm1::Del_ButtClick()
{
    CloseCellEditors();
    if (DeleteNode() == OpDone)
        ShowNodesGrid();
}

void TForm1::Up_ButtClick()
{
    CloseCellEditors();
    if (MoveNodeUp() == OpDone)
        ShowNodesGrid();
}

void TForm1::Down_ButtClick()
{
    CloseCellEditors();
    if (MoveNodeDown() == OpDone)
        ShowNodesGrid();
}
