/*
 * Grid cell helpers keep a boolean mark on each cell's item under a user data role. Because the
 * mark is stored next to the text on every SetCell, it moves with that text. RewriteCell uses
 * SetCell to repaint a single cell. CellOnPage and NameAfterHeading prepare an editor that is laid
 * over a cell. SetColumns and FitColumns set column widths and headings once, at setup.
 */
#include "GridCells.h"

#include <QPainter>

namespace {

constexpr int MarkRole = Qt::UserRole;

} // namespace

void SetCell(StringGrid* grid, int col, int row, const QString& text, bool marked)
{
    grid->SetCell(col, row, text);
    // When the grid has no item for the cell, the mark is dropped and CellMarked then reads false.
    if (QTableWidgetItem* it = grid->CellItem(col, row))
        it->setData(MarkRole, marked);
    grid->RepaintCell(col, row);
}

bool CellMarked(const StringGrid* grid, int col, int row)
{
    const QTableWidgetItem* it = grid->CellItem(col, row);
    return it && it->data(MarkRole).toBool();
}

void RewriteCell(StringGrid* grid, int col, int row)
{
    SetCell(grid, col, row, grid->Cell(col, row), CellMarked(grid, col, row));
}

QRect CellOnPage(const StringGrid* grid, int col, int row, const QWidget* page)
{
    const QRect cell = grid->CellRect(col, row);
    // The rectangle is taken as relative to the viewport: only its top-left corner is mapped, and
    // its size carries over unchanged.
    return {grid->viewport()->mapTo(page, cell.topLeft()), cell.size()};
}

void NameAfterHeading(QWidget* editor, const StringGrid* grid, int col)
{
    editor->setAccessibleName(grid->Cell(col, 0));
}

void DrawCellText(QPainter& p, const QRect& rect, const QString& text, Qt::Alignment align, const QColor& color,
                  bool bold)
{
    QFont font = p.font();
    font.setBold(bold);
    p.setFont(font);
    p.setPen(color);
    p.drawText(rect.adjusted(0, 0, -2, 0), static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), text);
}

int SetColumns(StringGrid* grid, std::initializer_list<GridColumn> columns)
{
    int col = 0;
    int width = 0;
    for (const GridColumn& column : columns) {
        grid->SetColWidth(col, column.width);
        if (column.heading)
            grid->SetCell(col, 0, QString::fromUtf8(column.heading));
        width += column.width;
        ++col;
    }
    return width;
}

void FitColumns(StringGrid* grid, std::initializer_list<GridColumn> columns, int lines)
{
    // Example: widths 30+130+130+60 give 350 pixels; with 8 lines of width 1 the grid becomes 358
    // pixels wide.
    grid->resize(SetColumns(grid, columns) + lines * grid->GridLineWidth(), grid->height());
    grid->SetRowCount(2);
}

QString WithoutFilling(const QString& name)
{
    qsizetype end = name.size();
    // Only trailing blanks are removed; leading blanks, such as the indent in grid cells, stay.
    while (end > 0 && name[end - 1] == u' ')
        --end;
    return name.left(end);
}
