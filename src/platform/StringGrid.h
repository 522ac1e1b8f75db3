#pragma once
// A grid of text cells addressed as (column, row), with fixed heading rows and columns that are
// part of the grid, owner drawing, and a select event for every click, also on the selected cell.
#include <QColor>
#include <QTableWidget>

#include <functional>

class StringGrid : public QTableWidget {
    Q_OBJECT
    Q_PROPERTY(int fixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(int fixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int defaultRowHeight READ DefaultRowHeight WRITE setDefaultRowHeight)
public:
    static inline const QColor SelectedColor{182, 189, 210};
    static inline const QColor HighlightColor{188, 225, 156};
    static inline const QColor FixedColor{212, 208, 200};

    explicit StringGrid(QWidget* parent = nullptr);

    int ColCount() const { return columnCount(); }
    void SetColCount(int n);
    int RowCount() const { return rowCount(); }
    void SetRowCount(int n);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int n) { fixedRows_ = n; }
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int n) { fixedCols_ = n; }
    int DefaultRowHeight() const { return rowHeight_; }
    void setDefaultRowHeight(int h);
    int GridLineWidth() const { return 1; }

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    int ColWidth(int col) const { return columnWidth(col); }
    void SetColWidth(int col, int width) { setColumnWidth(col, width); }
    int Row() const { return currentRow(); }
    int Col() const { return currentColumn(); }
    void Select(int col, int row);
    // The first data row in view (the rows above it have scrolled out), and scrolling to it.
    int TopRow() const;
    void SetTopRow(int row);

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

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Typing selects nothing: the selection moves only where the select event hears of it.
    void keyboardSearch(const QString&) override {}

private:
    int fixedRows_ = 1;
    int fixedCols_ = 0;
    int rowHeight_ = 24;
};
