#pragma once
// A scroll bar that reports each scroll the user makes with its scroll code, as the window's
// handlers expect it: 0 line up, 1 line down, 2 page up, 3 page down, 4 thumb released at a
// position, 5 thumb being dragged, 6 top, 7 bottom, 8 end of scroll. The bar takes the thumb's
// position only when the thumb is released. A position set by the program reports nothing.
#include <QScrollBar>

class ScrollBar : public QScrollBar {
    Q_OBJECT
public:
    enum Code { LineUp = 0, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom, EndScroll };

    explicit ScrollBar(QWidget* parent = nullptr);

signals:
    // pos is the position the scroll moves the bar to. A handler may set another position.
    void Scroll(int code, int pos);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Action(int action);

    bool releasing_ = false;
};
