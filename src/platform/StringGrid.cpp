/*
 * Shows a table widget as a grid whose row 0 can be a fixed heading row held in the horizontal
 * header, so a grid row is the view row plus fixedRows_. Every cell, heading or body, is painted
 * through PaintCell, which hands it to OnDrawCell or to DrawStandardCell. Clicks and cursor moves
 * ask OnSelectCell before the current cell changes, and the current row is what paints as
 * selected.
 */
#include "StringGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

class CellPainter final : public QStyledItemDelegate {
public:
    explicit CellPainter(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Turns the view row into a grid row by adding the fixed rows.
        grid_->PaintCell(*p, index.column(), index.row() + grid_->FixedRows(), option.rect);
    }

private:
    StringGrid* grid_;
};

// The heading row: one row of the grid's own height, painted cell by cell like the rows below
// it, with the grid's lines at the right and bottom of each cell.
class HeadingRow final : public QHeaderView {
public:
    explicit HeadingRow(StringGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(1);
    }

    // The heading row is as high as a body row.
    QSize sizeHint() const override { return {length(), grid_->DefaultRowHeight()}; }

protected:
    void paintSection(QPainter* p, const QRect& rect, int col) const override
    {
        const int line = grid_->GridLineWidth();
        p->save();
        // The cell is painted inside the grid lines, which take the right and bottom edge; save
        // and restore keep the handler's pen and brush out of the line drawing.
        grid_->PaintCell(*p, col, 0, rect.adjusted(0, 0, -line, -line));
        p->restore();
        QStyleOptionViewItem option;
        option.initFrom(grid_);
        // Takes the style's table grid-line colour, so the heading's lines match the body's.
        p->setPen(QColor(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, grid_))));
        p->drawLine(rect.topRight(), rect.bottomRight());
        p->drawLine(rect.bottomLeft(), rect.bottomRight());
    }

private:
    StringGrid* grid_;
};

} // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent)
{
    setHorizontalHeader(new HeadingRow(this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new CellPainter(this));
    setShowGrid(true);
    setDefaultRowHeight(rowHeight_);
    // A column without a heading reads as empty, not as the number the view would make up.
    connect(model(), &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) { NameHeadings(first, last); });
}

// Gives each new column an empty heading item, so the header shows no made-up number.
void StringGrid::NameHeadings(int first, int last)
{
    for (int col = first; col <= last; ++col)
        if (!horizontalHeaderItem(col))
            setHorizontalHeaderItem(col, new QTableWidgetItem);
}

void StringGrid::setFixedRows(int n)
{
    Q_ASSERT(n == 0 || n == 1); // the heading row is the view's one column header
    // The count read under the old fixedRows_ is set again under the new one, so a body row
    // becomes or stops being the heading.
    const int rows = RowCount();
    fixedRows_ = n;
    horizontalHeader()->setVisible(n == 1);
    SetRowCount(rows);
}

void StringGrid::SetRowCount(int n)
{
    // Clamped at 0, so asking for fewer rows than the heading takes leaves no body rows.
    setRowCount(std::max(0, n - fixedRows_));
}

void StringGrid::setDefaultRowHeight(int h)
{
    rowHeight_ = h;
    verticalHeader()->setDefaultSectionSize(h);
    // The default applies only to rows added later, so existing rows are resized here.
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, h);
    updateGeometries(); // the heading row takes the new height
}

QTableWidgetItem* StringGrid::CellItem(int col, int row) const
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= RowCount())
        return nullptr;
    // With one fixed row, grid row 0 is the header item and grid row 3 is view row 2.
    return row < fixedRows_ ? horizontalHeaderItem(col) : item(row - fixedRows_, col);
}

QString StringGrid::Cell(int col, int row) const
{
    const QTableWidgetItem* it = CellItem(col, row);
    return it ? it->text() : QString();
}

void StringGrid::SetCell(int col, int row, const QString& text)
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= RowCount())
        return;
    QTableWidgetItem* it = CellItem(col, row);
    if (!it) {
        it = new QTableWidgetItem;
        // Enabled only: the cell can be neither selected nor edited.
        it->setFlags(Qt::ItemIsEnabled);
        if (row < fixedRows_)
            setHorizontalHeaderItem(col, it);
        else
            setItem(row - fixedRows_, col, it);
    }
    it->setText(text);
}

void StringGrid::Select(int col, int row)
{
    // The heading row never becomes current.
    if (row < fixedRows_)
        return;
    // NoUpdate moves only the current index and leaves the selection empty; the repaint is needed
    // because the selected look comes from the current row.
    setCurrentCell(row - fixedRows_, col, QItemSelectionModel::NoUpdate);
    viewport()->update();
}

int StringGrid::TopRow() const
{
    // With a heading row, a scroll value of 0 gives top row 1.
    return verticalScrollBar()->value() + fixedRows_;
}

void StringGrid::SetTopRow(int row)
{
    verticalScrollBar()->setValue(row - fixedRows_);
}

QRect StringGrid::CellRect(int col, int row) const
{
    if (row >= fixedRows_)
        return visualRect(IndexOf(col, row));
    const int height = horizontalHeader()->height();
    // The heading lies above the viewport, at a negative y.
    return {columnViewportPosition(col), -height, columnWidth(col), height};
}

void StringGrid::RepaintCell(int col, int row)
{
    // A heading cell repaints the whole header.
    if (row < fixedRows_)
        horizontalHeader()->viewport()->update();
    else
        update(IndexOf(col, row));
}

void StringGrid::PaintCell(QPainter& p, int col, int row, const QRect& rect) const
{
    // A cell counts as selected when it is in the row Row() returns and is not fixed, so the whole
    // row highlights.
    const bool selected = row == Row() && !IsFixed(col, row);
    p.save();
    if (OnDrawCell)
        OnDrawCell(p, col, row, rect, selected);
    else
        DrawStandardCell(p, col, row, rect, selected);
    p.restore();
}

void StringGrid::DrawStandardCell(QPainter& p, int col, int row, const QRect& rect, bool selected, Qt::Alignment align,
                                  const QColor* background) const
{
    // A given background overrides both the selected colour and the fixed colour.
    QColor fill = selected ? SelectedColor : IsFixed(col, row) ? FixedColor : QColor(Qt::white);
    if (background)
        fill = *background;
    p.fillRect(rect, fill);
    p.setPen(Qt::black);
    // One line, centred vertically, 2 pixels in from the right edge.
    p.drawText(rect.adjusted(0, 0, -2, 0), static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine),
               Cell(col, row));
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    // The base handler is never called, so only this code moves the current cell; a press outside
    // the cells does nothing.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    const int row = index.row() + fixedRows_;
    if (IsFixed(index.column(), row))
        return;
    bool allow = true;
    if (OnSelectCell)
        OnSelectCell(index.column(), row, allow);
    if (allow)
        Select(index.column(), row);
    setFocus();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent*)
{
    if (OnDblClick)
        OnDblClick();
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    // Escape is reported as character 27, and keys without text, such as arrows, are not reported;
    // the base handler still gets every key, so arrows move through moveCursor.
    const QChar key = event->key() == Qt::Key_Escape ? QChar(27)
                      : event->text().isEmpty()      ? QChar()
                                                     : event->text().front();
    if (OnKeyPress && !key.isNull())
        OnKeyPress(key);
    QTableWidget::keyPressEvent(event);
}

QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex from = currentIndex();
    const QModelIndex to = QTableWidget::moveCursor(action, modifiers);
    // A refused or fixed target returns from, which keeps the cursor where it was.
    if (!to.isValid() || to == from)
        return to;
    const int row = to.row() + fixedRows_;
    if (IsFixed(to.column(), row))
        return from;
    bool allow = true;
    if (OnSelectCell)
        OnSelectCell(to.column(), row, allow);
    return allow ? to : from;
}

void StringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableWidget::currentChanged(current, previous);
    // The selected look spans the row, so the whole viewport is repainted.
    viewport()->update();
}
