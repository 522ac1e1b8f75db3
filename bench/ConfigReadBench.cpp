// The configuration read (68 reads of 96 registers) against panel-sim on a pseudo-terminal,
// through the real serial backend and the window's own timers, with the line unpaced and paced
// at 57600 baud. Beside the time a read takes it reports the floor that the line and the
// engine's fixed timers set, and what is left over per request: the program's own overhead,
// split into where it goes (see Phases).
#include "BenchSupport.h"
#include "Dispatch.h"
#include "SimProcess.h"

#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kReads = 68;
constexpr int kRequestBytes = 8;
constexpr int kReplyBytes = 5 + 2 * 96;
constexpr int kTimerMs = 5;
constexpr double kTimersMs = 2 * kTimerMs; // end of frame, then the sequencer's tick to the next request
constexpr int kPatienceMs = 60'000;

double RequestLineMs(int baud)
{
    return LineMs(kRequestBytes + kReplyBytes, baud);
}

// The shortest a read can take: every byte on the line at 10 bits, plus the fixed timers.
double FloorMs(int baud)
{
    return kReads * (RequestLineMs(baud) + kTimersMs);
}

// Where each request's time beyond the floor goes, summed over requests, from the window's own
// timer and receive callbacks:
//  - timers: how late the sequencer tick and the end-of-frame timer fire past their 5 ms;
//  - work: the program's own handling, from a tick to the request written (log, frame, write,
//    drain) and from the end-of-frame timer to the next tick armed (log, page, dispatch);
//  - line: from the request written to the whole reply read, beyond the bytes' time on the line
//    (the pseudo-terminal, the simulator's scheduling and the program waking up).
struct Phases {
    double timers = 0;
    double work = 0;
    double line = 0;

    void Watch(TForm1& form, int baud)
    {
        auto tick = form.Timer_Programm.OnTimer;
        form.Timer_Programm.OnTimer = [this, tick] {
            const Moment fired = Now();
            timers += MsBetween(armed_, fired) - kTimerMs;
            tick();
            sent_ = Now();
            work += MsBetween(fired, sent_);
        };
        auto reply = form.ComPort1.OnRxChar;
        const double lineMs = RequestLineMs(baud);
        form.ComPort1.OnRxChar = [this, reply, lineMs](const QByteArray& bytes) {
            received_ = Now();
            line += MsBetween(sent_, received_) - lineMs;
            reply(bytes);
        };
        auto endOfFrame = form.Timer_Rx.OnTimer;
        form.Timer_Rx.OnTimer = [this, endOfFrame] {
            const Moment fired = Now();
            timers += MsBetween(received_, fired) - kTimerMs;
            endOfFrame();
            armed_ = Now();
            work += MsBetween(fired, armed_);
        };
    }
    // The job's first tick is armed now.
    void Start() { armed_ = Now(); }

private:
    Moment armed_;
    Moment sent_;
    Moment received_;
};

void ConfigRead(benchmark::State& state)
{
    const int baud = static_cast<int>(state.range(0));
    std::vector<std::string> args;
    if (baud > 0)
        args = {"--baud", std::to_string(baud)};
    SimProcess sim(args);
    const std::string path = sim.FirstLine();
    if (path.empty()) {
        state.SkipWithError("panel-sim did not start");
        return;
    }

    int asked = 0;
    BenchWindow window(&asked);
    TForm1& form = *window.form;
    form.ComPort1.SetPort(QString::fromStdString(path));

    // The page row as the program has it, and the loop ends with the job.
    QEventLoop loop;
    int replies = 0;
    const Dispatch::Handler page = *Dispatch::Find(0x03, 20);
    Dispatch::Register(0x03, 20, [&] {
        ++replies;
        page();
        if (Data::SeqState == 0)
            loop.quit();
    });
    Phases phases;
    phases.Watch(form, baud);
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, &loop, &QEventLoop::quit);

    double overheadMs = 0;
    for (auto _ : state) {
        replies = 0;
        const auto start = Now();
        patience.start(kPatienceMs);
        phases.Start();
        form.Load_ButtAClick();
        loop.exec();
        const std::chrono::duration<double, std::milli> took = Now() - start;
        if (replies != kReads || Data::SeqState != 0 || asked > 0) {
            state.SkipWithError("the read did not run through without errors");
            break;
        }
        state.SetIterationTime(took.count() / 1000);
        overheadMs += took.count() - FloorMs(baud);
    }
    state.counters["floor_ms"] = FloorMs(baud);
    const auto perRequest = [](double sumMs) {
        return benchmark::Counter(sumMs / kReads, benchmark::Counter::kAvgIterations);
    };
    state.counters["overhead_ms_per_request"] = perRequest(overheadMs);
    state.counters["timers_late_ms"] = perRequest(phases.timers);
    state.counters["work_ms"] = perRequest(phases.work);
    state.counters["line_extra_ms"] = perRequest(phases.line);
}

BENCHMARK(ConfigRead)->ArgName("baud")->Arg(0)->Arg(57600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
