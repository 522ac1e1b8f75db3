// The sequencer's jobs against panel-sim on a pseudo-terminal, through the real serial backend and
// the window's own timers, with the line unpaced and paced at 57600 baud: the configuration read
// of a panel that holds a full configuration (68 reads of 96 registers), the configuration write
// of that configuration (68 pages and the closing write) and the archive download of 1500
// records to a file. A job counts only when it ends in its success line with nothing lost; then
// beside the time it took the benchmark reports the floor that the line and the engine's fixed
// timers set, how far above it the job ran, and what is left over per request: the program's
// own overhead, split into where it goes (see Phases), and the port's opening and closing apart.
#include "ArchiveRecord.h"
#include "BenchSupport.h"
#include "ConfigImage.h"
#include "FileDialogSeam.h"
#include "NetNodes.h"
#include "SimProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

constexpr int kTimerMs = 5;
constexpr double kTimersMs = 2 * kTimerMs; // end of frame, then the sequencer's tick to the next request
constexpr int kPatienceMs = 120'000;
constexpr int kArchiveRecords = 1500;
// Every device type of the catalogue in turn, until the node table is full.
constexpr std::uint8_t kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

const QString kOk = QStringLiteral("   : ОК.");

// Where each request's time beyond the floor goes, summed over requests, from the window's own
// timer and receive callbacks:
//  - timers: how late the sequencer tick and the end-of-frame timer fire past their 5 ms;
//  - work: the program's own handling, from a tick to the request handed to the line (log,
//    frame, write) and from the end-of-frame timer to the next tick armed (log, dispatch),
//    including the port's opening and closing, which port counts apart;
//  - line: from the request handed to the line to the whole reply read, beyond the bytes' time
//    on the line (the pseudo-terminal, the simulator's scheduling and the program waking up).
// It also counts the requests and the bytes both ways, from which the floor follows.
struct Phases {
    double timers = 0;
    double work = 0;
    double line = 0;
    double port = 0;
    int requests = 0;
    qint64 bytes = 0;

    void Watch(BenchWindow& window, int baud)
    {
        TForm1& form = *window.form;
        line_ = window.line;
        auto tick = form.Timer_Programm.OnTimer;
        form.Timer_Programm.OnTimer = [this, tick] {
            const Moment fired = Now();
            timers += MsBetween(armed_, fired) - kTimerMs;
            tick();
            sent_ = Now();
            work += MsBetween(fired, sent_);
        };
        auto reply = form.ComPort1.OnRxChar;
        form.ComPort1.OnRxChar = [this, reply, baud](const QByteArray& bytesIn) {
            received_ = Now();
            ++requests;
            const int both = line_->lastFrame + static_cast<int>(bytesIn.size());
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
        portFrom_ = line_->portMs;
    }
    void End() { port = line_->portMs - portFrom_; }
    // The shortest the job can take: every byte on the line at 10 bits, plus the fixed timers.
    double FloorMs(int baud) const { return LineMs(static_cast<double>(bytes), baud) + requests * kTimersMs; }

private:
    CountingLine* line_ = nullptr;
    double portFrom_ = 0;
    Moment armed_;
    Moment sent_;
    Moment received_;
};

// The log's lines, for a failure's message.
QString LogText(const TForm1& form)
{
    return form.TeMemo1->Lines().join(QStringLiteral(" | "));
}

// The panel's configuration as an engineer leaves it: the node table full, devices of every
// type. Built into Data::ConfigImage; "" or why it could not be.
QString BuildFullConfiguration()
{
    Data::NodeCount = 0;
    Data::AutoCount = 0;
    for (int i = 0; i < Data::MaxNodes; ++i)
        if (AddNode(kTypes[i % std::size(kTypes)]) != OpDone)
            return QStringLiteral("node %1 was refused").arg(i);
    return BuildConfigImage() == BuildResult::Built ? QString() : QStringLiteral("the image was refused");
}

// A job: the simulator's arguments (after the model or files it needs are made in dir), its
// start, and its check once it has ended: "" when it ended in its success line with nothing
// lost, else what went wrong.
struct Job {
    std::function<std::vector<std::string>(const QTemporaryDir& dir, QString* why)> prepare;
    std::function<void(TForm1&)> start;
    std::function<QString(TForm1&, const QTemporaryDir& dir)> check;
};

// "" when the log reads exactly its success line and "ОК.".
QString EndedIn(const TForm1& form, const QString& line)
{
    return form.TeMemo1->Lines() == QStringList{line, kOk} ? QString()
                                                           : QStringLiteral("the log reads: ") + LogText(form);
}

QString ArchivePath(const QTemporaryDir& dir)
{
    return dir.filePath(QStringLiteral("archive.txt"));
}

void RunJob(benchmark::State& state, const Job& job)
{
    const int baud = static_cast<int>(state.range(0));
    const bool shown = state.range(1) != 0;
    QTemporaryDir dir;
    FileDialogSeam::AnswerHook = [&dir](const FileDialog&) { return ArchivePath(dir); };
    int asked = 0;
    BenchWindow window(&asked, shown);
    TForm1& form = *window.form;
    QString why;
    std::vector<std::string> args = job.prepare(dir, &why);
    if (!why.isEmpty()) {
        Fail(state, why);
        return;
    }
    if (baud > 0)
        args.insert(args.end(), {"--baud", std::to_string(baud)});
    SimProcess sim(args);
    const std::string path = sim.FirstLine();
    if (path.empty()) {
        Fail(state, QStringLiteral("panel-sim did not start"));
        return;
    }
    form.ComPort1.SetPort(QString::fromStdString(path));
    Phases phases;
    phases.Watch(window, baud);

    double overheadMs = 0;
    double floorMs = 0;
    double timers = 0;
    double work = 0;
    double line = 0;
    double port = 0;
    int requests = 0;
    int opens = 0;
    for (auto _ : state) {
        QTimer patience;
        patience.setSingleShot(true);
        patience.start(kPatienceMs);
        phases.Start();
        const int opensBefore = window.line->opens;
        const Moment start = Now();
        job.start(form);
        while (Data::SeqState != 0 && patience.isActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const double took = MsBetween(start, Now());
        phases.End();
        QString failure = Data::SeqState != 0
                              ? QStringLiteral("the job did not end within %1 s").arg(kPatienceMs / 1000)
                              : job.check(form, dir);
        if (failure.isEmpty() && asked > 0)
            failure = QStringLiteral("the program asked a question");
        if (failure.isEmpty() && Data::ErrCount != 0)
            failure = QStringLiteral("%1 link errors").arg(Data::ErrCount);
        if (!failure.isEmpty()) {
            Fail(state, failure);
            break;
        }
        state.SetIterationTime(took / 1000);
        floorMs += phases.FloorMs(baud);
        overheadMs += took - phases.FloorMs(baud);
        timers += phases.timers;
        work += phases.work;
        line += phases.line;
        port += phases.port;
        requests += phases.requests;
        opens += window.line->opens - opensBefore;
    }
    FileDialogSeam::AnswerHook = nullptr;
    const auto average = [](double sum) { return benchmark::Counter(sum, benchmark::Counter::kAvgIterations); };
    const auto perRequest = [requests](double sumMs) {
        return benchmark::Counter(requests > 0 ? sumMs / requests : 0);
    };
    const auto percent = [floorMs](double sumMs) {
        return benchmark::Counter(floorMs > 0 ? sumMs / floorMs * 100 : 0);
    };
    state.counters["requests"] = average(requests);
    state.counters["opens"] = average(opens);
    state.counters["floor_ms"] = average(floorMs);
    state.counters["over_floor_pct"] = percent(overheadMs);
    state.counters["over_floor_less_port_pct"] = percent(overheadMs - port);
    state.counters["overhead_ms_per_request"] = perRequest(overheadMs);
    state.counters["timers_late_ms"] = perRequest(timers);
    state.counters["work_ms"] = perRequest(work);
    state.counters["port_ms"] = perRequest(port);
    state.counters["line_extra_ms"] = perRequest(line);
}

const Job configRead{
    [](const QTemporaryDir& dir, QString* why) {
        *why = BuildFullConfiguration();
        const QString image = dir.filePath(QStringLiteral("panel.bin"));
        QFile file(image);
        const auto* bytes = reinterpret_cast<const char*>(Data::ConfigImage.data());
        if (why->isEmpty()
            && (!file.open(QIODevice::WriteOnly) || file.write(bytes, Data::ConfigImageSize) != Data::ConfigImageSize))
            *why = QStringLiteral("the panel's image could not be written");
        return std::vector<std::string>{"--config", image.toStdString()};
    },
    [](TForm1& form) {
        Data::NodeCount = 0; // the read must bring the nodes back
        form.Load_ButtAClick();
    },
    [](TForm1& form, const QTemporaryDir&) {
        if (const QString ended = EndedIn(form, QStringLiteral("   : чтение конфигурации пульта...")); !ended.isEmpty())
            return ended;
        return Data::NodeCount == Data::MaxNodes ? QString() : QStringLiteral("%1 nodes taken").arg(Data::NodeCount);
    }};

const Job configWrite{[](const QTemporaryDir&, QString* why) {
                          *why = BuildFullConfiguration();
                          return std::vector<std::string>{};
                      },
                      [](TForm1& form) { form.Save_ButtAClick(); },
                      [](TForm1& form, const QTemporaryDir&) {
                          return EndedIn(form, QStringLiteral("   : запись конфигурации пульта..."));
                      }};

const Job archiveDownload{
    [](const QTemporaryDir&, QString*) {
        return std::vector<std::string>{"--archive", std::to_string(kArchiveRecords)};
    },
    [](TForm1& form) { form.File_ButtA->click(); },
    [](TForm1& form, const QTemporaryDir& dir) {
        if (const QString ended = EndedIn(form, QStringLiteral("   : чтение архива событий...")); !ended.isEmpty())
            return ended;
        QFile file(ArchivePath(dir));
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("the archive file is missing");
        const qsizetype lines = file.readAll().count("\r\n");
        const qsizetype wanted = ArchiveFileHeader(QDateTime::currentDateTime()).size() + kArchiveRecords;
        return lines == wanted ? QString()
                               : QStringLiteral("the archive file has %1 lines, not %2").arg(lines).arg(wanted);
    }};

// baud 0: an unpaced line; window 0: the window hidden, for comparison.
#define KZUL_JOB_BENCHMARK(name, job)    \
    BENCHMARK_CAPTURE(RunJob, name, job) \
        ->ArgNames({"baud", "window"})   \
        ->Args({0, 1})                   \
        ->Args({57600, 1})               \
        ->Args({57600, 0})               \
        ->UseManualTime()                \
        ->Unit(benchmark::kMillisecond)  \
        ->Iterations(5)

KZUL_JOB_BENCHMARK(ConfigRead, configRead);
KZUL_JOB_BENCHMARK(ConfigWrite, configWrite);
KZUL_JOB_BENCHMARK(ArchiveDownload, archiveDownload);

} // namespace
