#pragma once
// Paints a window at a human pace: at most one frame every FrameMs. A job moves the progress bar
// and rewrites the log and the status bar at every request, up to a hundred times a second on a
// fast line, and each frame holds the window's thread for about a millisecond, which the next
// request waits for; nobody can tell more than some thirty frames a second apart. The widgets
// take every change at once (their values, texts and the log's lines are always current): only
// the painting waits, and a frame that waited paints everything changed meanwhile, so the last
// state is always shown and nothing is shown out of turn. A change after a quiet spell is
// painted at once.
#include "Clock.h"

#include <QObject>

#include <cstdint>
#include <limits>

class QWidget;

class FramePacer final : public QObject {
public:
    static constexpr int FrameMs = 35; // under 30 frames a second

    // Paces window's painting for as long as both live; the pacer is a child of the window.
    FramePacer(QWidget* window, Clock& clock);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paint();

    QWidget* window_;
    Clock& clock_;
    std::int64_t lastFrame_ = std::numeric_limits<std::int64_t>::min() / 2;
    bool waiting_ = false;  // a frame is due and will paint
    bool painting_ = false; // the frame that waited is being painted now
};
