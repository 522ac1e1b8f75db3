/*
 * Builds the one program instance the reply-path fuzzer drives: a TForm1 on a virtual clock and an
 * in-process line, with a configuration, a firmware package on disk and hooks that answer the port
 * list, message boxes and file dialogs. The scenario table pairs each job's own start command with
 * the simulated panel that answers its seeds, then adds a raw command for each reply code handled
 * outside the jobs. Run starts a scenario, advances the clock while records remain and checks that
 * the job stays in its own states with something armed. It then silences the forward peer, presses
 * the stop of what runs, and requires the idle view captured at construction and a new command to
 * go out and end. Answer turns a record's control byte into timed chunks and schedules presses,
 * which pressesDue_ counts so Idle and Stuck wait for them.
 */
#include "ReplyScenarios.h"

#include "ConfigImage.h"
#include "Crc.h"
#include "Dispatch.h"
#include "FileDialog.h"
#include "FileDialogSeam.h"
#include "FirmwarePackage.h"
#include "FormSetup.h"
#include "Jobs.h"
#include "MessageBox.h"
#include "MessageBoxSeam.h"
#include "Net.h"
#include "NetNodes.h"
#include "PortList.h"
#include "PortListSeam.h"
#include "Wiring.h"

#include <QAction>
#include <QFile>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <set>

using namespace Data;

namespace {

// Bounds both each single advance in Run's loop and the final wait for the job to end.
constexpr std::int64_t EndLimitMs = 30 * 60'000; // silent panel: every job has ended long before
constexpr int DelaysMs[] = {3, 120, 4000};       // on time, slow, after the time-out
constexpr int SplitPauseMs = 200;                // longer than the read's 150 ms gap

// The abort turns any broken rule into a crash the fuzzer keeps, with the sequencer state and the
// whole log attached.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "reply path: %s (SeqState %d, PendingReq %d); the log:\n%s\n", what, SeqState, PendingReq,
                 Form1 ? qPrintable(Form1->TeMemo1->Lines().join(u'\n')) : "");
    std::abort();
}

void Check(bool holds, const char* what)
{
    if (!holds)
        Fail(what);
}

// Relies on the monitor states forming one contiguous range.
bool InMonitor(std::uint8_t s)
{
    return s >= State::MonitorHeader && s <= State::MonitorRecord;
}

} // namespace

// One static instance, so the window, hooks and temporary folder are built once per process and
// every run shares them.
LineProgram& LineProgram::Instance()
{
    static LineProgram program;
    return program;
}

LineProgram::LineProgram()
{
    Data::Init();
    // One port, COM1, is always listed, so every command finds a port to open.
    PortListSeam::SystemPortsHook = [] { return PortListing{true, {QStringLiteral("COM1")}}; };
    MessageBoxSeam::AnswerHook = [](const QString&) { return false; }; // the PC port keeps its speed

    // A configuration the panel holds and the write sends.
    for (int type : {1, 12, 7, 14})
        AddNode(static_cast<std::uint8_t>(type));
    // The built image is kept in sound_ so that every config-write run sends this same
    // configuration, whatever earlier runs left in the data.
    BuildConfigImage();
    sound_ = ConfigImage;

    QByteArray flash(FlashSize, '\0');
    // The pattern i * 7 (mod 256) makes neighbouring flash bytes differ.
    for (int i = 0; i < flash.size(); ++i)
        flash[i] = static_cast<char>(i * 7);
    const QString package = dir_.filePath(QStringLiteral("fw.hex"));
    QFile file(package);
    if (!file.open(QIODevice::WriteOnly) || file.write(Firmware::BuildPackage(flash, QByteArray(40, '\x5A'))) < 0)
        Fail("no firmware package");
    file.close();
    const QString archive = dir_.filePath(QStringLiteral("archive.txt"));
    // Open dialogs get the firmware package; any other kind gets the archive file in the same
    // temporary folder.
    FileDialogSeam::AnswerHook = [package, archive](const FileDialog& d) {
        return d.GetKind() == FileDialog::Kind::Open ? package : archive;
    };

    // The line is given the Forward peer, so SetPeer can change who answers without rebuilding the
    // line; its pointer is kept before the form takes ownership, so Run can clear its written
    // frames.
    auto line = std::make_unique<InProcessLine>(clock, peer_);
    line_ = line.get();
    form_ = std::make_unique<TForm1>(clock, std::move(line), SetupEditionForm);
    WireProgram(*form_);
    form_->SelectDelay(0);
    // The reference view every run must return to, taken before any command has run.
    idle_ = Look();

    // Captured by value, so the config-read panel always holds the configuration built above.
    const Bytes image(sound_.begin(), sound_.end());
    scenarios_ = {
        {"config-read", [](TForm1& f) { f.Load_ButtAClick(); }, [image] { return sim::SimOptions{.config = image}; }},
        {"config-write",
         [this](TForm1& f) {
             // Parsed back into the data before each write.
             ParseConfigImage(sound_);
             f.Save_ButtAClick();
         },
         [] { return sim::SimOptions{}; }},
        {"last-15", [](TForm1& f) { f.File_ButtBClick(); }, [] { return sim::SimOptions{.archiveRecords = 40}; }},
        {"archive-download", [](TForm1& f) { f.File_ButtAClick(); },
         [] { return sim::SimOptions{.archiveRecords = 70}; }},
        {"record-count", [](TForm1& f) { f.File_ButtCClick(); }, [] { return sim::SimOptions{.archiveRecords = 9}; }},
        {"monitor", [](TForm1& f) { f.TeButton2Click(); },
         [] { return sim::SimOptions{.archiveRecords = 20, .eventRate = 2}; }, 40},
        {"firmware", [](TForm1& f) { f.CustomItem13->trigger(); }, [] { return sim::SimOptions{.boot = true}; }},
        {"search", [](TForm1& f) { f.CustomItem5Click(); }, [] { return sim::SimOptions{}; }},
    };
    // Appended after the jobs, so the job scenarios keep indices 0 to 7 and the seeds' first bytes
    // keep their meaning.
    AddCommandScenarios();
}

// A command for each reply code that a handler waits for outside the jobs (and for the writes
// confirmed by the result line alone): its request, then the code awaited.
void LineProgram::AddCommandScenarios()
{
    // Codes awaited by any job state are exercised through the job scenarios and are skipped
    // below.
    std::set<std::uint8_t> jobCodes;
    for (int state = 1; state < 256; ++state)
        jobCodes.insert(Jobs::AwaitedOf(static_cast<std::uint8_t>(state)));
    for (int code = 1; code < Awaited::Abandoned; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        // A code handled for function 0x03 gets a register read; one handled only for 0x06 or
        // 0x10, or WriteOk, gets a single register write.
        const bool read = Dispatch::Find(0x03, c);
        const bool handled = read || Dispatch::Find(0x06, c) || Dispatch::Find(0x10, c);
        if (jobCodes.count(c) || (!handled && c != Awaited::WriteOk))
            continue;
        scenarios_.push_back({"awaited-" + std::to_string(code),
                              [read, c](TForm1&) {
                                  if (read)
                                      SendReadRegisters(0, 96, Form1->TeMemo1);
                                  else
                                      SendWriteRegister(1, 5, Form1->TeMemo1);
                                  // Set after the send, so the reply is dispatched to the handler
                                  // of this code.
                                  PendingReq = c;
                              },
                              [] { return sim::SimOptions{}; }});
    }
}

// Compared with idle_ through the defaulted ==, so any button text, enabled or visible state,
// archive global or speed other than 57600 breaks the match.
LineProgram::View LineProgram::Look() const
{
    const TForm1& f = *form_;
    return {{f.File_ButtA->text(), f.File_ButtB->text(), f.TeButton2->text(), f.CustomItem5->text()},
            {f.File_ButtA->isEnabled(), f.File_ButtB->isEnabled(), f.File_ButtC->isEnabled(),
             f.TeMemo1->isVisibleTo(&f), f.TeMemo2->isVisibleTo(&f), f.TeProgressBar1->isVisibleTo(&f),
             f.TeProgressBar2->isVisibleTo(&f), ArchToFile != 0, ArchLast15 != 0, ArchiveFile != nullptr,
             f.ComPort1.BaudRate() == 57600}};
}

bool LineProgram::Idle() const
{
    const TForm1& f = *form_;
    // Not checking Reading: a read still outstanding after the job has ended does not keep the
    // program busy.
    return SeqState == 0 && pressesDue_ == 0 && !f.Timer_Rx.Enabled() && !f.Timer_Programm.Enabled()
           && !f.Timer_Wait.Enabled() && !f.PortFailTimer.Enabled() && !f.ComPort1.Holding();
}

// A job that has nothing armed to carry it on would wait for ever.
bool LineProgram::Stuck() const
{
    const TForm1& f = *form_;
    // A read in progress counts as armed, because its gap or its completion carries the job on.
    return SeqState != 0 && pressesDue_ == 0 && !f.Timer_Rx.Enabled() && !f.Timer_Programm.Enabled()
           && !f.Timer_Wait.Enabled() && !f.PortFailTimer.Enabled() && !f.ComPort1.Holding() && !f.ComPort1.Reading();
}

void LineProgram::StopWhatRuns()
{
    TForm1& f = *form_;
    // Only one stop is pressed, in this order; the config and firmware jobs have none here and
    // must end by their own time-outs.
    if (SeqState == State::Search)
        f.CustomItem5Click();
    else if (ArchLast15)
        f.File_ButtBClick();
    else if (ArchToFile)
        f.File_ButtAClick();
    else if (InMonitor(SeqState))
        f.TeButton2Click();
}

void LineProgram::Press(int delayMs, std::function<void()> press)
{
    // While the press waits on the clock, neither Idle nor Stuck holds, so a run cannot end or
    // fail with a click still pending.
    ++pressesDue_;
    clock.SingleShot(delayMs, [this, press = std::move(press)] {
        --pressesDue_;
        press();
    });
}

std::vector<PeerChunk> LineProgram::Answer(std::uint8_t control, Bytes reply)
{
    const int timing = control & 3;
    // Silent uses 1000 ms only to place the presses. Example: control 0x11 (Slow with Busy) gives
    // a 120 ms delay, the record count pressed at 60 ms and the reply at 120 ms.
    const int delay = timing == Control::Silent ? 1000 : DelaysMs[timing];
    TForm1* f = form_.get();
    if (control & Control::Busy)
        Press(delay / 2, [f] { f->File_ButtCClick(); });
    if (control & Control::Stop)
        Press(delay / 2, [this] { StopWhatRuns(); });
    if (control & Control::Search)
        Press(delay / 2, [this, f] {
            f->CustomItem5Click();
            // Records whether the click left the search running, which later allows the port to
            // stay open.
            searched_ = searched_ || SeqState == State::Search;
        });
    if (timing == Control::Silent)
        return {};
    // Grows the reply by two bytes and fills them with the CRC of the first n. Example: 5 bytes
    // become 7.
    if (control & Control::FixCrc) {
        const std::size_t n = reply.size();
        reply.resize(n + 2);
        AppendCrc(reply.data(), n);
    }
    // Example: 7 bytes go as 3 after the delay and 4 after 200 ms, longer than the 150 ms read
    // gap, so the read ends with the first part alone.
    if ((control & Control::Split) && reply.size() >= 2) {
        const auto half = reply.begin() + static_cast<std::ptrdiff_t>(reply.size() / 2);
        return {{delay, Bytes(reply.begin(), half)}, {SplitPauseMs, Bytes(half, reply.end())}};
    }
    return {{delay, std::move(reply)}};
}

void LineProgram::Run(std::size_t i, const std::function<bool()>& exhausted)
{
    TForm1& f = *form_;
    // Each run's lines and frames only: what grew over millions of runs would slow every one.
    f.TeMemo1->Clear();
    f.TeMemo3->clear();
    line_->written.clear();
    // Each run starts from the same device address and speed.
    DevAddr = 247;
    f.TeSpinEdit1->SetValue(DevAddr);
    f.SelectBaud(7);

    // Reopens the forward peer that the previous run silenced.
    peer_.silent = false;
    scenarios_[i].start(f);
    // The job is looked up after its start command has set SeqState; a single command has no job
    // and may only be idle or searching.
    std::set<std::uint8_t> states{0, State::Search};
    if (const Jobs::Job* job = Jobs::JobOf(SeqState))
        for (const Jobs::Step& step : job->steps)
            states.insert(step.state);

    // While the panel answers: the job stays within its own states and always has something armed.
    searched_ = false;
    while (!exhausted() && !Idle()) {
        // Each step moves the clock to the next event; failing also when no event comes within
        // EndLimitMs.
        Check(!Stuck() && clock.AdvanceToNext(EndLimitMs), "a job with nothing armed");
        Check(states.count(SeqState) == 1, "a state of another job");
        searched_ = searched_ || SeqState == State::Search;
    }
    // The panel is silent now: whatever runs must end, by its stop or by giving up.
    peer_.silent = true;
    StopWhatRuns();
    // With the panel silent, jobs without a stop end only through their time-outs and error
    // counts.
    if (!clock.RunUntil([this] { return Idle(); }, EndLimitMs))
        Fail("the job never ended");
    Check(Look() == idle_, "the window is not back to idle");
    // Only a search may leave the port open.
    Check(!f.ComPort1.Connected() || searched_, "the port left open");

    // Ready for a new command, at once and without a restart.
    const std::size_t before = line_->written.size();
    f.File_ButtCClick();
    // The record count must write a frame within 20 s and then end, proving the program takes a
    // new command without a restart.
    Check(clock.RunUntil([&] { return line_->written.size() > before; }, 20'000), "a new command was not sent");
    Check(clock.RunUntil([this] { return Idle(); }, 20'000), "a new command never ended");
    // Closed so that the next run opens the port afresh.
    f.ComPort1.Close();
}
