// The group list of the КОНФИГ.-1 page: GroupGrid, laid over the zone grid to choose the group of
// the selected zone, and the editor of the ten group names.
#include "Catalogue.h"
#include "Data.h"
#include "GridCells.h"
#include "IntToStrZ.h"
#include "NodePage.h"
#include "TForm1.h"

#include <QLineEdit>
#include <QPainter>

using namespace Data;

namespace {

constexpr int Rows = 12;
constexpr int NumberWidth = 80;
const QString NameIndent(15, u' ');

} // namespace

void TForm1::ShowGroupGrid()
{
    const int lw = GroupGrid->GridLineWidth();
    GroupGrid->SetRowCount(Rows);
    // The list starts three row heights down the zone grid and is as wide as it. Its height holds
    // 12 rows, 13 grid lines and 2 extra pixels.
    GroupGrid->setGeometry(ZoneGrid->x(),
                           ZoneGrid->y() + 3 * (ZoneGrid->DefaultRowHeight() + ZoneGrid->GridLineWidth()),
                           ZoneGrid->width(), Rows * GroupGrid->DefaultRowHeight() + (Rows + 1) * lw + 2);
    GroupGrid->SetColWidth(0, NumberWidth);
    // Column 1 takes the rest of the width, less 6 pixels.
    GroupGrid->SetColWidth(1, GroupGrid->width() - NumberWidth - 6);
    SetCell(GroupGrid, 0, 0, QStringLiteral("№ ГРУППЫ"));
    SetCell(GroupGrid, 1, 0, QStringLiteral("НАЗВАНИЕ ГРУППЫ"));
    SetCell(GroupGrid, 0, 1, QStringLiteral("<не в группе>"));
    SetCell(GroupGrid, 1, 1, QString());
    // Group g sits at row g + 2, because row 0 is the heading and row 1 stands for no group.
    for (int g = 0; g < 10; ++g) {
        SetCell(GroupGrid, 0, g + 2, IntToStrZ(static_cast<std::uint16_t>(g), 2));
        SetCell(GroupGrid, 1, g + 2, NameIndent + GroupNames[static_cast<std::size_t>(g)]);
    }
    GroupGrid->show();

    // The zone grid keeps only the zone being grouped, with its group column lit.
    ZoneHilite = 1;
    // The current zone's row, marks included, is copied into row 1 before the grid is cut down to
    // two rows.
    for (int col = 0; col < ZoneGrid->ColCount(); ++col)
        SetCell(ZoneGrid, col, 1, ZoneGrid->Cell(col, CurZone + 1), CellMarked(ZoneGrid, col, CurZone + 1));
    ZoneGrid->SetRowCount(2);
    ZoneGrid->Select(CfgCol, 1);

    const std::uint8_t group = Nodes[CurNode].Zones[CurZone].Group;
    // Any group above 9, NoGroup included, becomes -1, so the selection lands on row 1, the
    // no-group row.
    GroupRow = group <= 9 ? group : -1;
    GroupGrid->Select(0, GroupRow + 2);
}

void TForm1::HideGroupGrid()
{
    GroupGrid->hide();
    ZoneHilite = 0;
}

void TForm1::GroupGridSelectCell(int col, int row)
{
    // A pending name edit is committed before the selection moves.
    if (!NameEdit->isHidden())
        NameEditKeyDown(Qt::Key_Return);
    // GroupRow holds the group number here, -1 for the no-group row.
    GroupRow = row - 2;
    CfgCol = col;
    AddrEdit->hide();
}

void TForm1::GroupGridDblClick()
{
    if (CfgCol == 0) {
        // A negative GroupRow, coming from the no-group row, stores NoGroup.
        Nodes[CurNode].Zones[CurZone].Group = GroupRow >= 0 ? static_cast<std::uint8_t>(GroupRow) : NoGroup;
        HideGroupGrid();
        ShowZoneGrid();
    } else if (CfgCol == 1) {
        EditGroupName();
    }
}

void TForm1::EditGroupName()
{
    const int row = GroupGrid->Row();
    // The heading row and the no-group row have no name to edit.
    if (row < 2)
        return;
    const QRect cell = CellOnPage(GroupGrid, 1, row, TeTabSheet12);
    GroupRow = row;
    NameAfterHeading(NameEdit, GroupGrid, 1);
    OpenNameEdit(*this, cell, GroupGrid->ColWidth(1), GroupGrid->DefaultRowHeight(), GroupNameWidth,
                 GroupNames[static_cast<std::size_t>(row - 2)], 5);
}

void TForm1::GroupGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected)
{
    QColor fill = GroupGrid->IsFixed(col, row) ? StringGrid::FixedColor : QColor(Qt::white);
    if (selected)
        fill = col == 0 ? StringGrid::HighlightColor : StringGrid::SelectedColor;
    p.fillRect(rect, fill);
    DrawCellText(p, rect, GroupGrid->Cell(col, row), row == 0 || col == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
}
