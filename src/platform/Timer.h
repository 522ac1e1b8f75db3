#pragma once
// A window timer with the semantics the exchange code relies on: it repeats until disabled;
// enabling a running timer does not restart it, while a new interval does; OnTimer may be
// replaced at run time.
#include "Clock.h"

#include <functional>
#include <memory>

class Timer {
public:
    Timer(Clock& clock, int intervalMs, std::function<void()> onTimer = {});
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    int Interval() const { return interval_; }
    void SetInterval(int ms);

    std::function<void()> OnTimer;

private:
    void Update();

    std::unique_ptr<TimerEngine> engine_;
    bool enabled_ = false;
    int interval_;
};
