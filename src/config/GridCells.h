#pragma once
// Cells of the configuration grids beyond their text: the user-set mark that a conditional zone
// number carries beside its text (it travels with the text wherever a cell is written), the
// repaint of one cell, and the cell's rectangle on the page that an editor is laid over and the
// editor's name there.
#include "StringGrid.h"

#include <QString>

#include <initializer_list>

// Writes text and mark into the cell and repaints it, also when nothing changed.
void SetCell(StringGrid* grid, int col, int row, const QString& text, bool marked = false);
bool CellMarked(const StringGrid* grid, int col, int row);
// The cell written again with its own text and mark: repaints that one cell.
void RewriteCell(StringGrid* grid, int col, int row);
// The cell's rectangle in the coordinates of page, an ancestor of the grid.
QRect CellOnPage(const StringGrid* grid, int col, int row, const QWidget* page);
// Names an editor laid over a cell of the column after the column's heading, which tells the user
// what the cell holds.
void NameAfterHeading(QWidget* editor, const StringGrid* grid, int col);

// One line of text, vertically centred, with a transparent background, in the cell rectangle
// narrowed by 2 pixels at its right edge.
void DrawCellText(QPainter& p, const QRect& rect, const QString& text, Qt::Alignment align,
                  const QColor& color = Qt::black, bool bold = false);

// One column of a grid: its width and its heading (nullptr: the heading cell keeps its text).
struct GridColumn {
    int width;
    const char* heading; // UTF-8
};

// Sets the grid's column widths and headings; returns the columns' total width.
int SetColumns(StringGrid* grid, std::initializer_list<GridColumn> columns);
// Sets the columns and makes the grid as wide as they are with `lines` grid lines, holding the
// heading and one empty row.
void FitColumns(StringGrid* grid, std::initializer_list<GridColumn> columns, int lines);

// A stored name as its editor shows it: without the blanks that fill it.
QString WithoutFilling(const QString& name);
