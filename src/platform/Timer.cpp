/*
 * Engine ticks reach OnTimer only while enabled; the engine restarts only when the enabled state
 * or the interval actually changes.
 */
#include "Timer.h"

Timer::Timer(Clock& clock, int intervalMs, std::function<void()> onTimer)
    : OnTimer(std::move(onTimer)), interval_(intervalMs)
{
    engine_ = clock.MakeTimer([this] {
        if (!enabled_ || !OnTimer)
            return;
        const std::function<void()> handler = OnTimer; // it may assign OnTimer while it runs
        handler();
    });
}

void Timer::SetEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    Update();
}

void Timer::SetInterval(int ms)
{
    if (ms == interval_)
        return;
    interval_ = ms;
    Update();
}

void Timer::Update()
{
    engine_->Stop();
    // An interval of zero or less leaves the engine stopped even when enabled.
    if (enabled_ && interval_ > 0)
        engine_->Start(interval_);
}
