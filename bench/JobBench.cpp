// The sequencer's jobs against panel-sim on a pseudo-terminal, through the real serial backend and
// the shown window's own timers, with the line unpaced and paced at 57600 baud: the configuration
// read (68 reads of 96 registers), the configuration write (68 pages and the closing write) and
// the archive download to a file. Beside the time a job takes it reports the floor that the line
// and the engine's fixed timers set, how far above it the job ran, and what is left over per
// request: the program's own overhead, split into where it goes (see Phases).
#include "BenchSupport.h"
#include "SimProcess.h"
#include "FileDialogSeam.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kTimerMs = 5;
constexpr double kTimersMs = 2 * kTimerMs; // end of frame, then the sequencer's tick to the next request
constexpr int kPatienceMs = 120'000;
constexpr int kArchiveRecords = 1500;

// Where each request's time beyond the floor goes, summed over requests, from the window's own
// timer and receive callbacks:
//  - timers: how late the sequencer tick and the end-of-frame timer fire past their 5 ms;
//  - work: the program's own handling, from a tick to the request handed to the line (log,
//    frame, write) and from the end-of-frame timer to the next tick armed (log, dispatch);
//  - line: from the request handed to the line to the whole reply read, beyond the bytes' time
//    on the line (the pseudo-terminal, the simulator's scheduling and the program waking up).
// It also counts the requests and the bytes both ways, from which the floor follows.
struct Phases {
    double timers = 0;
    double work = 0;
    double line = 0;
    int requests = 0;
    qint64 bytes = 0;

    void Watch(BenchWindow& window, int baud)
    {
        TForm1& form = *window.form;
        auto tick = form.Timer_Programm.OnTimer;
        form.Timer_Programm.OnTimer = [this, tick] {
            const Moment fired = Now();
            timers += MsBetween(armed_, fired) - kTimerMs;
            tick();
            sent_ = Now();
            work += MsBetween(fired, sent_);
        };
        auto reply = form.ComPort1.OnRxChar;
        form.ComPort1.OnRxChar = [this, reply, baud, &window](const QByteArray& bytesIn) {
            received_ = Now();
            ++requests;
            const int both = window.line->lastFrame + static_cast<int>(bytesIn.size());
            bytes += both;
            line += MsBetween(sent_, received_) - LineMs(both, baud);
            reply(bytesIn);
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
    void Start()
    {
        armed_ = Now();
        timers = work = line = 0;
        requests = 0;
        bytes = 0;
    }
    // The shortest the job can take: every byte on the line at 10 bits, plus the fixed timers.
    double FloorMs(int baud) const { return LineMs(static_cast<double>(bytes), baud) + requests * kTimersMs; }

private:
    Moment armed_;
    Moment sent_;
    Moment received_;
};

struct Job {
    std::vector<std::string> simArgs;
    std::function<void(TForm1&)> start;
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
    QTemporaryDir dir;
    FileDialogSeam::AnswerHook = [&dir](const FileDialog&) { return dir.filePath(QStringLiteral("archive.txt")); };
    int asked = 0;
    BenchWindow window(&asked);
    TForm1& form = *window.form;
    form.ComPort1.SetPort(QString::fromStdString(path));
    Phases phases;
    phases.Watch(window, baud);

    double overheadMs = 0;
    double floorMs = 0;
    double timers = 0;
    double work = 0;
    double line = 0;
    int requests = 0;
    for (auto _ : state) {
        QTimer patience;
        patience.setSingleShot(true);
        patience.start(kPatienceMs);
        phases.Start();
        const Moment start = Now();
        job.start(form);
        while (Data::SeqState != 0 && patience.isActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const double took = MsBetween(start, Now());
        if (Data::SeqState != 0 || Data::ErrCount != 0 || asked > 0 || phases.requests == 0) {
            state.SkipWithError("the job did not run through without errors");
            break;
        }
        state.SetIterationTime(took / 1000);
        floorMs += phases.FloorMs(baud);
        overheadMs += took - phases.FloorMs(baud);
        timers += phases.timers;
        work += phases.work;
        line += phases.line;
        requests += phases.requests;
    }
    FileDialogSeam::AnswerHook = nullptr;
    const auto average = [](double sum) { return benchmark::Counter(sum, benchmark::Counter::kAvgIterations); };
    const auto perRequest = [requests](double sumMs) { return benchmark::Counter(requests > 0 ? sumMs / requests : 0); };
    state.counters["requests"] = average(requests);
    state.counters["floor_ms"] = average(floorMs);
    state.counters["over_floor_pct"] = benchmark::Counter(floorMs > 0 ? overheadMs / floorMs * 100 : 0);
    state.counters["overhead_ms_per_request"] = perRequest(overheadMs);
    state.counters["timers_late_ms"] = perRequest(timers);
    state.counters["work_ms"] = perRequest(work);
    state.counters["line_extra_ms"] = perRequest(line);
}

const Job configRead{{}, [](TForm1& form) { form.Load_ButtAClick(); }};
const Job configWrite{{}, [](TForm1& form) { form.Save_ButtAClick(); }};
const Job archiveDownload{{"--archive", std::to_string(kArchiveRecords)}, [](TForm1& form) { form.File_ButtA->click(); }};

#define KZUL_JOB_BENCHMARK(name, job)                                                                                   \
    BENCHMARK_CAPTURE(RunJob, name, job)->ArgName("baud")->Arg(0)->Arg(57600)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)

KZUL_JOB_BENCHMARK(ConfigRead, configRead);
KZUL_JOB_BENCHMARK(ConfigWrite, configWrite);
KZUL_JOB_BENCHMARK(ArchiveDownload, archiveDownload);

} // namespace
