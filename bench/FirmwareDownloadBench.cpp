// The whole firmware download from the Tools item (a package without EEPROM part and one with
// the whole EEPROM) against panel-sim's boot loader on a pseudo-terminal, the line paced at
// 115200 baud, through the real serial backend and the window's own timers. Beside the time a
// download takes it reports the floor that the line and the engine's fixed timer set, how far
// above it the download ran, and where each frame's time beyond the floor goes (see Phases).
#include "BenchSupport.h"
#include "FileDialogSeam.h"
#include "FirmwarePackage.h"
#include "SimProcess.h"
#include "Speeds.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kFlashBlocks = 120;
constexpr int kAckBytes = 2;
constexpr int kEndOfFrameMs = 5; // the one fixed timer between an acknowledgement and the next frame
constexpr int kPatienceMs = 60'000;

// The bytes of the frame of download step s, with e EEPROM blocks.
int FrameBytes(int s, int e)
{
    if (s < kFlashBlocks)
        return 515;
    return s < kFlashBlocks + 1 + e ? 19 : 8;
}

int Frames(int e)
{
    return kFlashBlocks + 2 + e;
}

// The shortest a download can take: every frame and its acknowledgement on the line at 10 bits a
// byte, plus the end-of-frame timer after each acknowledgement.
double FloorMs(int e)
{
    double ms = 0;
    for (int s = 0; s < Frames(e); ++s)
        ms += LineMs(FrameBytes(s, e) + kAckBytes, DownloadBaud) + kEndOfFrameMs;
    return ms;
}

// Where each frame's time beyond the floor goes, summed over frames, from the window's own
// receive and timer callbacks:
//  - timers: how late the end-of-frame timer fires past its 5 ms;
//  - work: the program's handling of an acknowledgement, up to the next frame written;
//  - line: from a frame written to its acknowledgement read, beyond the bytes' time on the line
//    (the pseudo-terminal, the simulator's scheduling and the program waking up).
// It also counts the reply cycles and the acknowledgements, which tell a clean run.
struct Phases {
    double timers = 0;
    double work = 0;
    double line = 0;
    int cycles = 0;
    int acks = 0;

    void Watch(TForm1& form, int e)
    {
        auto reply = form.ComPort1.OnRxChar;
        form.ComPort1.OnRxChar = [this, reply, e](const QByteArray& bytes) {
            received_ = Now();
            line += MsBetween(sent_, received_) - LineMs(FrameBytes(Data::StepIndex, e) + kAckBytes, DownloadBaud);
            acks += bytes == QByteArray("\x07\xA5", 2);
            reply(bytes);
        };
        auto endOfFrame = form.Timer_Rx.OnTimer;
        form.Timer_Rx.OnTimer = [this, endOfFrame] {
            const Moment fired = Now();
            ++cycles;
            timers += MsBetween(received_, fired) - kEndOfFrameMs;
            endOfFrame();
            sent_ = Now();
            work += MsBetween(fired, sent_);
        };
    }
    // The first frame has been written.
    void Sent() { sent_ = Now(); }

private:
    Moment sent_;
    Moment received_;
};

void FirmwareDownload(benchmark::State& state)
{
    const int eepromBytes = static_cast<int>(state.range(0));
    const int e = (eepromBytes + 15) / 16;
    QTemporaryDir dir;
    const QString package = dir.filePath(QStringLiteral("fw.hex"));
    QFile file(package);
    const QByteArray bytes =
        Firmware::BuildPackage(QByteArray(Data::FlashSize, '\x5A'), QByteArray(eepromBytes, '\x33'));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        Fail(state, QStringLiteral("the package could not be written"));
        return;
    }
    FileDialogSeam::AnswerHook = [package](const FileDialog&) { return package; };
    int asked = 0;
    BenchWindow window(&asked);
    TForm1& form = *window.form;
    Phases phases;
    phases.Watch(form, e);

    double overheadMs = 0;
    for (auto _ : state) {
        // A boot loader afresh for each download: at the end frame the panel leaves it.
        SimProcess sim({"--boot", "--baud", std::to_string(DownloadBaud)});
        const std::string path = sim.FirstLine();
        if (path.empty()) {
            Fail(state, QStringLiteral("panel-sim did not start"));
            break;
        }
        form.ComPort1.SetPort(QString::fromStdString(path));
        phases.cycles = phases.acks = 0;
        QTimer patience;
        patience.setSingleShot(true);
        patience.start(kPatienceMs);
        const Moment start = Now();
        form.CustomItem13->trigger();
        phases.Sent();
        while (Data::SeqState != 0 && patience.isActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        const double took = MsBetween(start, Now());
        if (Data::SeqState != 0 || phases.cycles != Frames(e) || phases.acks != Frames(e) || asked > 0
            || form.TeMemo1->Lines().value(1) != QStringLiteral("   : OK.")) {
            Fail(state, QStringLiteral("the download did not run through without errors: %1 of %2 frames acknowledged "
                                       "in %3 reply cycles, %4 questions; the log reads: %5")
                            .arg(phases.acks)
                            .arg(Frames(e))
                            .arg(phases.cycles)
                            .arg(asked)
                            .arg(form.TeMemo1->Lines().join(QStringLiteral(" | "))));
            break;
        }
        state.SetIterationTime(took / 1000);
        overheadMs += took - FloorMs(e);
    }
    FileDialogSeam::AnswerHook = nullptr;
    const auto average = [](double sum) { return benchmark::Counter(sum, benchmark::Counter::kAvgIterations); };
    const auto perFrame = [&](double sumMs) { return average(sumMs / Frames(e)); };
    state.counters["floor_ms"] = FloorMs(e);
    state.counters["over_floor_pct"] = average(overheadMs / FloorMs(e) * 100);
    state.counters["overhead_ms_per_frame"] = perFrame(overheadMs);
    state.counters["timers_late_ms"] = perFrame(phases.timers);
    state.counters["work_ms"] = perFrame(phases.work);
    state.counters["line_extra_ms"] = perFrame(phases.line);
}

BENCHMARK(FirmwareDownload)
    ->ArgName("eeprom_bytes")
    ->Arg(0)
    ->Arg(2048)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
