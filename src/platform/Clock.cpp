#include "Clock.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

namespace {

// The fallback when the kernel's timers cannot be had: Qt's own. Qt rounds each wait up to a
// whole millisecond from the moment its loop falls idle, so work done after such a timer was
// armed makes it fire up to a millisecond late.
class QtTimerEngine final : public TimerEngine {
public:
    explicit QtTimerEngine(std::function<void()> fire)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(fire));
    }
    void Start(int intervalMs) override { timer_.start(intervalMs); }
    void Stop() override { timer_.stop(); }

private:
    QTimer timer_;
};

// A kernel timer (timerfd) whose expiry wakes the event loop through a socket notifier: it is due
// at its moment whatever the window's thread did after arming it (a repaint, a reply's log), so
// the exchange's 5 ms timers keep their time while the window paints.
class KernelTimerEngine final : public TimerEngine {
public:
    KernelTimerEngine(int fd, std::function<void()> fire) : fd_(fd), notifier_(fd, QSocketNotifier::Read)
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this, fire = std::move(fire)] {
            if (TakeExpiries()) // none when the timer was stopped or armed anew since it expired
                fire();
        });
    }
    ~KernelTimerEngine() override
    {
        notifier_.setEnabled(false);
        ::close(fd_);
    }
    void Start(int intervalMs) override { Arm(intervalMs); }
    void Stop() override { Arm(0); }

private:
    void Arm(int intervalMs)
    {
        itimerspec spec{};
        spec.it_value.tv_sec = intervalMs / 1000;
        spec.it_value.tv_nsec = static_cast<long>(intervalMs % 1000) * 1'000'000;
        spec.it_interval = spec.it_value;
        ::timerfd_settime(fd_, 0, &spec, nullptr); // drops the expiries of the arming it replaces
    }
    // Takes the expiries that have come; true when there were any.
    bool TakeExpiries() const
    {
        std::uint64_t expiries = 0;
        return ::read(fd_, &expiries, sizeof expiries) == static_cast<ssize_t>(sizeof expiries) && expiries > 0;
    }

    int fd_;
    QSocketNotifier notifier_;
};

} // namespace

QtClock::QtClock()
{
    // The kernel may fire a timer up to its slack late (50 µs by default, per wake-up); the
    // exchange's 5 ms timers fire twice a request, so the window's thread asks for the least.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

std::unique_ptr<TimerEngine> QtClock::MakeTimer(std::function<void()> fire)
{
    const int fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd >= 0)
        return std::make_unique<KernelTimerEngine>(fd, std::move(fire));
    std::fprintf(stderr, "kzul: no kernel timer (%s): the window's timers may fire up to 1 ms late\n",
                 std::strerror(errno));
    return std::make_unique<QtTimerEngine>(std::move(fire));
}

void QtClock::SingleShot(int delayMs, std::function<void()> fn)
{
    QTimer::singleShot(delayMs, Qt::PreciseTimer, std::move(fn));
}

std::int64_t QtClock::NowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct VirtualQueue {
    std::map<std::pair<std::int64_t, std::uint64_t>, std::function<void()>> byDue;
    std::unordered_map<std::uint64_t, std::int64_t> dueOf;
};

class VirtualTimerEngine final : public TimerEngine {
public:
    VirtualTimerEngine(VirtualClock& clock, std::function<void()> fire) : clock_(clock), fire_(std::move(fire)) {}
    ~VirtualTimerEngine() override { Stop(); }

    void Start(int intervalMs) override
    {
        Stop();
        interval_ = intervalMs;
        if (interval_ > 0)
            Arm();
    }
    void Stop() override
    {
        if (pending_ != 0)
            clock_.Cancel(pending_);
        pending_ = 0;
    }

private:
    void Arm()
    {
        pending_ = clock_.Schedule(clock_.NowMs() + interval_, [this] {
            pending_ = 0;
            Arm(); // repeats until stopped; the callback may stop or restart it
            fire_();
        });
    }

    VirtualClock& clock_;
    std::function<void()> fire_;
    int interval_ = 0;
    std::uint64_t pending_ = 0;
};

VirtualClock::VirtualClock() : queue_(std::make_unique<VirtualQueue>()) {}
VirtualClock::~VirtualClock() = default;

std::unique_ptr<TimerEngine> VirtualClock::MakeTimer(std::function<void()> fire)
{
    return std::make_unique<VirtualTimerEngine>(*this, std::move(fire));
}

void VirtualClock::SingleShot(int delayMs, std::function<void()> fn)
{
    Schedule(now_ + (delayMs < 0 ? 0 : delayMs), std::move(fn));
}

std::uint64_t VirtualClock::Schedule(std::int64_t due, std::function<void()> fn)
{
    const std::uint64_t id = nextId_++;
    queue_->byDue.emplace(std::make_pair(due, id), std::move(fn));
    queue_->dueOf.emplace(id, due);
    return id;
}

void VirtualClock::Cancel(std::uint64_t id)
{
    auto it = queue_->dueOf.find(id);
    if (it == queue_->dueOf.end())
        return;
    queue_->byDue.erase({it->second, id});
    queue_->dueOf.erase(it);
}

void VirtualClock::Advance(std::int64_t ms)
{
    const std::int64_t end = now_ + ms;
    while (!queue_->byDue.empty() && queue_->byDue.begin()->first.first <= end) {
        auto node = queue_->byDue.extract(queue_->byDue.begin());
        queue_->dueOf.erase(node.key().second);
        now_ = node.key().first;
        node.mapped()();
    }
    now_ = end;
}

bool VirtualClock::AdvanceUntil(const std::function<bool()>& pred, std::int64_t limitMs, std::int64_t stepMs)
{
    for (std::int64_t t = 0; t < limitMs && !pred(); t += stepMs)
        Advance(stepMs);
    return pred();
}

bool VirtualClock::AdvanceToNext(std::int64_t limitMs)
{
    if (queue_->byDue.empty() || queue_->byDue.begin()->first.first > now_ + limitMs) {
        now_ += limitMs;
        return false;
    }
    Advance(queue_->byDue.begin()->first.first - now_);
    return true;
}

bool VirtualClock::RunUntil(const std::function<bool()>& pred, std::int64_t limitMs)
{
    const std::int64_t deadline = now_ + limitMs;
    while (!pred() && now_ < deadline)
        AdvanceToNext(deadline - now_);
    return pred();
}
