// The window's painting at a human pace, on the virtual clock.
#include "FramePacer.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A paced window showing a number; each frame records the number it showed.
class Counter : public QWidget {
public:
    explicit Counter(Clock& clock) { new FramePacer(this, clock); }
    int value = 0;
    std::vector<int> frames;

protected:
    void paintEvent(QPaintEvent*) override { frames.push_back(value); }
};

class FramePacerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(60, 30);
        window.show();
        Run(1000);
        window.frames.clear();
    }
    // The event loop's turn, then ms on the clock, then the loop's turn again.
    void Run(int ms)
    {
        QCoreApplication::processEvents();
        clock.Advance(ms);
        QCoreApplication::processEvents();
    }
    void Show(int value)
    {
        window.value = value;
        window.update();
    }

    VirtualClock clock;
    Counter window{clock};
};

TEST_F(FramePacerTest, AChangeAfterAQuietSpellIsPaintedAtOnce)
{
    Show(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.frames, std::vector<int>{1});
}

// A change every 5 ms for half a second: under 30 frames a second, each showing a later state than
// the one before, and the last state shown once its frame is due.
TEST_F(FramePacerTest, AStreamOfChangesIsPaintedAtMostOnceAFrameEndingWithTheLast)
{
    for (int value = 1; value <= 100; ++value) {
        Show(value);
        Run(5);
    }
    EXPECT_LE(window.frames.size(), 500u / FramePacer::FrameMs + 1);
    EXPECT_GE(window.frames.size(), 500u / FramePacer::FrameMs - 1); // it paints all along, not only at the end
    EXPECT_TRUE(std::is_sorted(window.frames.begin(), window.frames.end()));
    Run(FramePacer::FrameMs);
    EXPECT_EQ(window.frames.back(), 100);
}

} // namespace
