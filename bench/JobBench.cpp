// The engine's long jobs against panel-sim on a pseudo-terminal, through the real serial
// backend and the window's own timers: the configuration read (68 reads of 96 registers), the
// configuration write (68 pages and the closing write) and the archive download (the pointers,
// then 75 blocks of 20 records), with the line unpaced and paced at 57600 baud. Beside the time
// a job takes it reports the floor that the line and the engine's fixed timers set, and what is
// left over per request: the program's own overhead, split into where it goes (see Phases).
#include "BenchSupport.h"
#include "FileDialog.h"
#include "NetNodes.h"
#include "SimProcess.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kTimerMs = 5;
constexpr double kTimersMs = 2 * kTimerMs; // end of frame, then the sequencer's tick to the next request
constexpr int kPatienceMs = 60'000;
constexpr int kPages = 68;
constexpr int kBlocks = 75;

// A job as the benchmark runs it: its requests, the bytes they and their replies put on the
// line, the simulator's arguments and how the engineer starts it.
struct Job {
    int requests;
    int lineBytes;
    std::vector<std::string> simArgs;
    std::function<void(TForm1&)> start;

    // The shortest the job can take: every byte on the line at 10 bits, plus the fixed timers.
    double FloorMs(int baud) const { return LineMs(lineBytes, baud) + requests * kTimersMs; }
    // A request's bytes on the line, on average.
    double RequestLineMs(int baud) const { return LineMs(static_cast<double>(lineBytes) / requests, baud); }
};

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

    // Watches the window's timers; done() runs after each reply cycle.
    void Watch(TForm1& form, double requestLineMs, std::function<void()> done)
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
        form.ComPort1.OnRxChar = [this, reply, requestLineMs](const QByteArray& bytes) {
            received_ = Now();
            line += MsBetween(sent_, received_) - requestLineMs;
            reply(bytes);
        };
        auto endOfFrame = form.Timer_Rx.OnTimer;
        form.Timer_Rx.OnTimer = [this, endOfFrame, done] {
            const Moment fired = Now();
            timers += MsBetween(received_, fired) - kTimerMs;
            endOfFrame();
            armed_ = Now();
            work += MsBetween(fired, armed_);
            done();
        };
    }
    // The job's first tick is armed now.
    void Start() { armed_ = Now(); }

private:
    Moment armed_;
    Moment sent_;
    Moment received_;
};

void RunJob(benchmark::State& state, const Job& job)
{
    const int baud = static_cast<int>(state.range(0));
    std::vector<std::string> args = job.simArgs;
    if (baud > 0)
        args.insert(args.end(), {"--baud", std::to_string(baud)});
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

    // The loop ends with the job.
    QEventLoop loop;
    int replies = 0;
    Phases phases;
    phases.Watch(form, job.RequestLineMs(baud), [&] {
        ++replies;
        if (Data::SeqState == 0)
            loop.quit();
    });
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, &loop, &QEventLoop::quit);

    double overheadMs = 0;
    for (auto _ : state) {
        replies = 0;
        const auto start = Now();
        patience.start(kPatienceMs);
        phases.Start();
        job.start(form);
        loop.exec();
        const std::chrono::duration<double, std::milli> took = Now() - start;
        if (replies != job.requests || Data::SeqState != 0 || asked > 0) {
            state.SkipWithError("the job did not run through without errors");
            break;
        }
        state.SetIterationTime(took.count() / 1000);
        overheadMs += took.count() - job.FloorMs(baud);
    }
    state.counters["floor_ms"] = job.FloorMs(baud);
    const auto perRequest = [&job](double sumMs) {
        return benchmark::Counter(sumMs / job.requests, benchmark::Counter::kAvgIterations);
    };
    state.counters["overhead_ms_per_request"] = perRequest(overheadMs);
    state.counters["timers_late_ms"] = perRequest(phases.timers);
    state.counters["work_ms"] = perRequest(phases.work);
    state.counters["line_extra_ms"] = perRequest(phases.line);
}

void ConfigRead(benchmark::State& state)
{
    RunJob(state, {kPages, kPages * (8 + 5 + 2 * 96), {}, [](TForm1& form) { form.Load_ButtAClick(); }});
}

void ConfigWrite(benchmark::State& state)
{
    RunJob(state, {kPages + 1, kPages * (201 + 8) + 8 + 8, {}, [](TForm1& form) {
                       if (Data::NodeCount == 0)
                           AddNode(1); // a configuration to write
                       form.Save_ButtAClick();
                   }});
}

void ArchiveDownload(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("archive.txt"));
    FileDialog::AnswerHook = [&file](const FileDialog&) { return file; };
    RunJob(state, {1 + kBlocks, 8 + 9 + kBlocks * (8 + 5 + 12 * 20), {"--archive", "1500"},
                   [](TForm1& form) { form.File_ButtAClick(); }});
    FileDialog::AnswerHook = nullptr;
}

#define KZUL_JOB_BENCHMARK(job) \
    BENCHMARK(job)->ArgName("baud")->Arg(0)->Arg(57600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)

KZUL_JOB_BENCHMARK(ConfigRead);
KZUL_JOB_BENCHMARK(ConfigWrite);
KZUL_JOB_BENCHMARK(ArchiveDownload);

} // namespace
