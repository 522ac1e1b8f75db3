#pragma once
// A grid of text cells addressed as (column, row), with owner drawing and a select event for every
// click, also on the selected cell. Row 0 is the heading row when the grid has one fixed row: it
// stays at the top whatever the scroll (it is the view's column header, so assistive technology
// reads it as the column headings) and is drawn by the same cell painter as the other rows. Fixed
// columns are part of the grid: drawn as fixed, never selected.
#include <QColor>
#include <QTableWidget>

#include <functional>

class StringGrid : public QTableWidget {
    Q_OBJECT
    // The form's row count, the heading row included.
    Q_PROPERTY(int rows READ RowCount WRITE setRows)
    Q_PROPERTY(int fixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(int fixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int defaultRowHeight READ DefaultRowHeight WRITE setDefaultRowHeight)
public:
    static inline const QColor SelectedColor{182, 189, 210};
    static inline const QColor HighlightColor{188, 225, 156};
    static inline const QColor FixedColor{212, 208, 200};

    explicit StringGrid(QWidget* parent = nullptr);

    int ColCount() const { return columnCount(); }
    void SetColCount(int n) { setColumnCount(n); }
    // Rows of the grid, the heading row included.
    int RowCount() const { return rowCount() + fixedRows_; }
    void SetRowCount(int n);
    void setRows(int n) { SetRowCount(n); }
    int FixedRows() const { return fixedRows_; }
    // 0 or 1: the one heading row. The grid keeps its row count.
    void setFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int n) { fixedCols_ = n; }
    int DefaultRowHeight() const { return rowHeight_; }
    void setDefaultRowHeight(int h);
    int GridLineWidth() const { return 1; }

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    // The item behind a cell (also a heading cell), or nullptr when the cell was never written.
    QTableWidgetItem* CellItem(int col, int row) const;
    int ColWidth(int col) const { return columnWidth(col); }
    void SetColWidth(int col, int width) { setColumnWidth(col, width); }
    // The selected row, or -1 before any.
    int Row() const { return currentRow() < 0 ? -1 : currentRow() + fixedRows_; }
    int Col() const { return currentColumn(); }
    void Select(int col, int row);
    // The first data row in view (the rows above it have scrolled out), and scrolling to it.
    int TopRow() const;
    void SetTopRow(int row);
    // The view's index of a data cell (invalid for a heading cell).
    QModelIndex IndexOf(int col, int row) const { return model()->index(row - fixedRows_, col); }
    // The cell's rectangle in the coordinates of the viewport; the heading row lies above it.
    QRect CellRect(int col, int row) const;
    void RepaintCell(int col, int row);

    // Fired for every click on a cell that is not fixed, and for every move of the selection by
    // the keyboard; set allow to false to refuse it.
    std::function<void(int col, int row, bool& allow)> OnSelectCell;
    // Paints a cell; when unset the cell is drawn the standard way (DrawStandardCell).
    std::function<void(QPainter& p, int col, int row, const QRect& rect, bool selected)> OnDrawCell;
    std::function<void()> OnDblClick;
    // A character typed in the grid (Esc is character 27).
    std::function<void(QChar key)> OnKeyPress;

    // Background by state (selected, fixed, normal); one line of text, vertically centred, in the
    // rectangle narrowed by 2 pixels at its right edge.
    void DrawStandardCell(QPainter& p, int col, int row, const QRect& rect, bool selected,
                          Qt::Alignment align = Qt::AlignLeft, const QColor* background = nullptr) const;
    bool IsFixed(int col, int row) const { return row < fixedRows_ || col < fixedCols_; }
    // One cell by the grid's painter, as the view and the heading row draw it.
    void PaintCell(QPainter& p, int col, int row, const QRect& rect) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // The whole row is drawn selected, so a move repaints more than the two cells Qt would.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Typing selects nothing: the selection moves only where the select event hears of it.
    void keyboardSearch(const QString&) override {}

private:
    void NameHeadings(int first, int last);

    int fixedRows_ = 1;
    int fixedCols_ = 0;
    int rowHeight_ = 24;
};
