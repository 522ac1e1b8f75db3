#include "Timer.h"
#include "PumpUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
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
        timer.OnTimer = [&] { ++replaced; };           // replaces itself while it runs
        ticks.push_back(static_cast<std::int64_t>(big.size()));
    };
    timer.SetEnabled(true);
    clock.Advance(250);
    EXPECT_EQ(ticks.back(), 100);
    EXPECT_EQ(replaced, 1);
}

// The window's real clock. The test waits for outcomes, never for how long they took.
TEST(QtClockTimer, TicksUntilDisabledAndNeverForAnEarlierArming)
{
    QtClock clock;
    int ticks = 0;
    Timer timer(clock, 2, [&ticks] { ++ticks; });
    timer.SetEnabled(true);
    EXPECT_TRUE(PumpUntil([&ticks] { return ticks >= 3; }, 10'000)); // it repeats

    // An expiry that came while the thread was busy belongs to the arming it came from: once the
    // timer is armed anew, far off, it is no tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    timer.SetInterval(60'000);
    const int before = ticks;
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(ticks, before);

    timer.SetInterval(2);
    timer.SetEnabled(false);
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(ticks, before);
}
