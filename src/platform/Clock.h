#pragma once
// Time source for the window's timers and the serial layer. The real clock is Qt's event loop;
// the virtual clock lets tests run seconds of exchange in microseconds, deterministically.
#include <cstdint>
#include <functional>
#include <memory>

class TimerEngine {
public:
    virtual ~TimerEngine() = default;
    // (Re)start a repeating tick every intervalMs; the callback given at creation fires.
    virtual void Start(int intervalMs) = 0;
    virtual void Stop() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::unique_ptr<TimerEngine> MakeTimer(std::function<void()> fire) = 0;
    // Runs fn once, delayMs from now, on the window's thread.
    virtual void SingleShot(int delayMs, std::function<void()> fn) = 0;
    virtual std::int64_t NowMs() const = 0;
};

// The event loop's clock. Its timers are the kernel's, woken through the loop, because the 5 ms
// end-of-frame and sequencer ticks matter (Qt's own timers stand in when the kernel's cannot be had).
class QtClock final : public Clock {
public:
    QtClock();
    std::unique_ptr<TimerEngine> MakeTimer(std::function<void()> fire) override;
    void SingleShot(int delayMs, std::function<void()> fn) override;
    std::int64_t NowMs() const override;
};

// Clock that only moves when a test advances it. Timers fire in due order, ties in the order
// they were armed; a callback that re-arms or stops timers takes effect at once.
class VirtualClock final : public Clock {
public:
    VirtualClock();
    ~VirtualClock() override;
    std::unique_ptr<TimerEngine> MakeTimer(std::function<void()> fire) override;
    void SingleShot(int delayMs, std::function<void()> fn) override;
    std::int64_t NowMs() const override { return now_; }

    // Moves time forward by ms, firing everything that falls due on the way (inclusive).
    void Advance(std::int64_t ms);
    // Advances until pred() holds or limitMs has passed; returns pred().
    bool AdvanceUntil(const std::function<bool()>& pred, std::int64_t limitMs, std::int64_t stepMs = 1);
    // Moves time to the next due time within limitMs and fires what falls due then; false when
    // nothing does (time has moved by limitMs).
    bool AdvanceToNext(std::int64_t limitMs);
    // As AdvanceUntil, looking at pred() after each due time rather than each step.
    bool RunUntil(const std::function<bool()>& pred, std::int64_t limitMs);

    struct Entry;

private:
    friend class VirtualTimerEngine;
    std::uint64_t Schedule(std::int64_t due, std::function<void()> fn);
    void Cancel(std::uint64_t id);

    std::int64_t now_ = 0;
    std::uint64_t nextId_ = 1;
    std::unique_ptr<struct VirtualQueue> queue_;
};
