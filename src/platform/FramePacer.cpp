#include "FramePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

FramePacer::FramePacer(QWidget* window, Clock& clock) : QObject(window), window_(window), clock_(clock)
{
    window->installEventFilter(this);
}

// The window's changed widgets are painted when it receives an update request; one that comes
// within a frame of the last painting is held back, and the frame paints at its time.
bool FramePacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || event->type() != QEvent::UpdateRequest || painting_)
        return false;
    if (waiting_)
        return true;
    const std::int64_t wait = lastFrame_ + FrameMs - clock_.NowMs();
    if (wait <= 0) {
        lastFrame_ = clock_.NowMs();
        return false;
    }
    waiting_ = true;
    clock_.SingleShot(static_cast<int>(wait), [self = QPointer<FramePacer>(this)] {
        if (self)
            self->Paint();
    });
    return true;
}

void FramePacer::Paint()
{
    waiting_ = false;
    painting_ = true;
    lastFrame_ = clock_.NowMs();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window_, &request);
    painting_ = false;
}
