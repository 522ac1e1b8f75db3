#include "ScrollBar.h"

#include <utility>

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    setTracking(false);
    setFocusPolicy(Qt::StrongFocus); // a tab stop: its arrow keys scroll as its arrows do
    connect(this, &QAbstractSlider::actionTriggered, this, &ScrollBar::Action);
    connect(this, &QAbstractSlider::sliderMoved, this, [this](int pos) { emit Scroll(ThumbTrack, pos); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        emit Scroll(ThumbPosition, sliderPosition());
        releasing_ = sliderPosition() != value(); // the bar then moves to the thumb
    });
}

void ScrollBar::Action(int action)
{
    // The slider position is the one the action moves the bar to; it becomes the value once the
    // scroll has been reported (a handler's own position wins).
    int code = -1;
    switch (action) {
    case SliderSingleStepSub: code = LineUp; break;
    case SliderSingleStepAdd: code = LineDown; break;
    case SliderPageStepSub: code = PageUp; break;
    case SliderPageStepAdd: code = PageDown; break;
    case SliderToMinimum: code = Top; break;
    case SliderToMaximum: code = Bottom; break;
    case SliderMove:
        // The thumb reports itself while dragged and when released; other moves come from the
        // mouse wheel, which scrolls by lines.
        if (isSliderDown() || std::exchange(releasing_, false))
            return;
        code = sliderPosition() < value() ? LineUp : LineDown;
        break;
    default: return;
    }
    emit Scroll(code, sliderPosition());
}

void ScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    QScrollBar::mouseReleaseEvent(event);
    emit Scroll(EndScroll, value());
}
