#include "StringGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

class CellPainter final : public QStyledItemDelegate {
public:
    explicit CellPainter(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = index.row() == grid_->Row() && !grid_->IsFixed(index.column(), index.row());
        p->save();
        if (grid_->OnDrawCell)
            grid_->OnDrawCell(*p, index.column(), index.row(), option.rect, selected);
        else
            grid_->DrawStandardCell(*p, index.column(), index.row(), option.rect, selected);
        p->restore();
    }

private:
    StringGrid* grid_;
};

} // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new CellPainter(this));
    setShowGrid(true);
    setDefaultRowHeight(rowHeight_);
}

void StringGrid::setDefaultRowHeight(int h)
{
    rowHeight_ = h;
    verticalHeader()->setDefaultSectionSize(h);
    for (int r = 0; r < rowCount(); ++r)
        setRowHeight(r, h);
}

void StringGrid::SetColCount(int n)
{
    setColumnCount(n);
}

void StringGrid::SetRowCount(int n)
{
    setRowCount(n);
}

QString StringGrid::Cell(int col, int row) const
{
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void StringGrid::SetCell(int col, int row, const QString& text)
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled);
        setItem(row, col, it);
    }
    it->setText(text);
}

void StringGrid::Select(int col, int row)
{
    setCurrentCell(row, col, QItemSelectionModel::NoUpdate);
    viewport()->update();
}

int StringGrid::TopRow() const
{
    // The heading scrolls with the rows: the row in its place counts as scrolled out.
    return verticalScrollBar()->value() + fixedRows_;
}

void StringGrid::SetTopRow(int row)
{
    verticalScrollBar()->setValue(row - fixedRows_);
}

void StringGrid::DrawStandardCell(QPainter& p, int col, int row, const QRect& rect, bool selected, Qt::Alignment align,
                                  const QColor* background) const
{
    QColor fill = selected ? SelectedColor : IsFixed(col, row) ? FixedColor : QColor(Qt::white);
    if (background)
        fill = *background;
    p.fillRect(rect, fill);
    p.setPen(Qt::black);
    p.drawText(rect.adjusted(0, 0, -2, 0), static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), Cell(col, row));
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || IsFixed(index.column(), index.row()))
        return;
    bool allow = true;
    if (OnSelectCell)
        OnSelectCell(index.column(), index.row(), allow);
    if (allow)
        Select(index.column(), index.row());
    setFocus();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent*)
{
    if (OnDblClick)
        OnDblClick();
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    const QChar key = event->key() == Qt::Key_Escape ? QChar(27) : event->text().isEmpty() ? QChar() : event->text().front();
    if (OnKeyPress && !key.isNull())
        OnKeyPress(key);
    QTableWidget::keyPressEvent(event);
}

QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex from = currentIndex();
    const QModelIndex to = QTableWidget::moveCursor(action, modifiers);
    if (!to.isValid() || to == from)
        return to;
    if (IsFixed(to.column(), to.row()))
        return from;
    bool allow = true;
    if (OnSelectCell)
        OnSelectCell(to.column(), to.row(), allow);
    return allow ? to : from;
}
