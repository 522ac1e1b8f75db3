#include "Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TimerTest : public ::testing::Test {
protected:
    VirtualClock clock;
    std::vector<std::int64_t> ticks;
    Timer timer{clock, 100, [this] { ticks.push_back(clock.NowMs()); }};
};

TEST_F(TimerTest, RepeatsUntilDisabled)
{
    timer.SetEnabled(true);
    clock.Advance(350);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100, 200, 300}));
    timer.SetEnabled(false);
    clock.Advance(500);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimerTest, EnablingARunningTimerDoesNotRestartIt)
{
    timer.SetEnabled(true);
    clock.Advance(60);
    timer.SetEnabled(true);
    clock.Advance(40);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100}));
}

TEST_F(TimerTest, ANewIntervalRestartsButTheSameOneDoesNot)
{
    timer.SetEnabled(true);
    clock.Advance(60);
    timer.SetInterval(100);
    clock.Advance(40);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100}));
    clock.Advance(50);
    timer.SetInterval(30);
    clock.Advance(30);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100, 180}));
}

TEST_F(TimerTest, HandlerMayStopOrReplaceItself)
{
    timer.OnTimer = [this] {
        ticks.push_back(clock.NowMs());
        timer.SetEnabled(false);
    };
    timer.SetEnabled(true);
    clock.Advance(1000);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{100}));

    int replaced = 0;
    timer.OnTimer = [&, big = std::string(100, 'x')] { // a handler with state of its own
        timer.OnTimer = [&] { ++replaced; };       // replaces itself while it runs
        ticks.push_back(static_cast<std::int64_t>(big.size()));
    };
    timer.SetEnabled(true);
    clock.Advance(250);
    EXPECT_EQ(ticks.back(), 100);
    EXPECT_EQ(replaced, 1);
}
