#pragma once
// The jobs of the sequencer: the names of their states (the SeqState values) and of the replies
// their steps await (the PendingReq codes), and one table that says, state by state, how a job
// is run, checked and ended. The numbers are the ones the state variables hold; each owner
// registers its own job at start-up, so the engine needs no knowledge of the jobs above it.
// What the engine's variables, flags and timers hold between two events: docs/engine.md.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace State {
constexpr std::uint8_t Idle = 0;
constexpr std::uint8_t ConfigRead = 1;
constexpr std::uint8_t ConfigWrite = 2;
constexpr std::uint8_t ConfigClose = 3;
constexpr std::uint8_t Last15Count = 4;
constexpr std::uint8_t Last15Pointers = 5;
constexpr std::uint8_t Last15Record = 6;
constexpr std::uint8_t ArchivePointers = 7;
constexpr std::uint8_t ArchiveBlock = 8;
constexpr std::uint8_t MonitorHeader = 16;
constexpr std::uint8_t MonitorHead = 17;
constexpr std::uint8_t MonitorPoll = 18;
constexpr std::uint8_t MonitorRecord = 19;
constexpr std::uint8_t Firmware = 250;
constexpr std::uint8_t Search = 254;
} // namespace State

namespace Awaited {
constexpr std::uint8_t None = 0;
constexpr std::uint8_t AddressWrite = 1;
constexpr std::uint8_t BaudWrite = 2;
constexpr std::uint8_t ParamBlock = 3;
constexpr std::uint8_t RelayBlock = 4;
constexpr std::uint8_t ConfigPage = 20;
constexpr std::uint8_t ConfigPageEcho = 21;
constexpr std::uint8_t ConfigCloseEcho = 22;
constexpr std::uint8_t Last15Count = 23;
constexpr std::uint8_t Last15Pointers = 24;
constexpr std::uint8_t Last15Record = 25;
constexpr std::uint8_t ArchivePointers = 26;
constexpr std::uint8_t ArchiveBlock = 27;
constexpr std::uint8_t RecordCount = 28;
constexpr std::uint8_t WriteOk = 29; // a write confirmed by the result line alone
constexpr std::uint8_t ContrastEcho = 30;
constexpr std::uint8_t ClockTrimEcho = 31;
constexpr std::uint8_t SoundBlockEcho = 32;
constexpr std::uint8_t ExtraTimeoutEcho = 33;
constexpr std::uint8_t MonitorHeader = 50;
constexpr std::uint8_t MonitorHead = 51;
constexpr std::uint8_t MonitorPoll = 52;
constexpr std::uint8_t MonitorRecord = 53;
constexpr std::uint8_t BootAck = 200;
constexpr std::uint8_t SearchPoll = 254;
// The reply once awaited belongs to no request any more (its job was taken over): whatever
// comes for it is refused.
constexpr std::uint8_t Abandoned = 255;
} // namespace Awaited

// The link error kinds (ReportLinkError's argument).
namespace ErrorKind {
constexpr std::uint8_t ConfigRead = 0;
constexpr std::uint8_t ConfigWrite = 1;
constexpr std::uint8_t Last15 = 4;
constexpr std::uint8_t Archive = 7;
constexpr std::uint8_t MonitorCrc = 16;
constexpr std::uint8_t MonitorTimeout = 17;
constexpr std::uint8_t Firmware = 250;
constexpr std::uint8_t Search = 254;
} // namespace ErrorKind

namespace Jobs {

// One step of a job: the request its sequencer tick sends.
struct Step {
    std::uint8_t state;
    std::uint8_t awaited;       // PendingReq of the step's request
    bool portStaysOpen;         // after the step's reply or time-out
    std::function<void()> send; // sends the step's request, its reply length armed
};

// What a job gives up with: after more than `limit` consecutive errors, these lines.
struct GiveUp {
    int limit = 0; // 0: the job counts no errors and never gives up
    QString title; // status panel 2, before the count
    QStringList lines;
};

struct Job {
    std::uint8_t kind = 0;        // the link error kind of a CRC error (and of a refused reply)
    std::uint8_t timeoutKind = 0; // the link error kind of a time-out
    GiveUp giveUp{};
    // The log's line for each error of the job's kind and of its time-out kind; empty: none.
    QString errorLine{};
    QString timeoutLine{};
    bool searchMayInterrupt = false; // a device search may end it half-way
    // Asked (No by default) before the window closes while the job runs, for a job that closing
    // would leave half done: what is lost, then whether to close; empty: the window closes at once.
    QString closeQuestion{};
    // The interval from a step's reply to the next step's tick, set when the job starts and again
    // when it resumes after the pause for a user command; 0: the interval is left as it stands.
    int paceMs = 0;
    std::vector<Step> steps{};
    // Puts the owner's controls back to idle when the job ends, normally or early.
    std::function<void()> end{};
    // The log lines when a request of the job cannot be sent (the job ends); none: the port's
    // error line alone, and the job ends once the sender has returned.
    std::function<QStringList(const QString& port)> sendFailed{};
};

// Adds a job. Its states must be new: a state registered twice is a wiring fault (the first
// registration is kept, and stderr says so).
void Register(Job job);
// Stands job in for the jobs' steps of its states, whatever was there (tests).
void Replace(Job job);
void Clear();

// What is wrong with the job table and the dispatch table as registered: a job state or a reply
// row registered twice, a step awaiting a reply code that no handler takes. Empty when sound.
QStringList WiringFaults();

// The job that `state` belongs to, and the step it names; nullptr for no job.
const Job* JobOf(std::uint8_t state);
const Step* StepOf(std::uint8_t state);
// The job whose errors or time-outs have this kind.
const Job* JobOfKind(std::uint8_t kind);

// The reply code that the step of `state` awaits; 0 for no job.
std::uint8_t AwaitedOf(std::uint8_t state);
// The link error kind of a failure in `state`; -1 when no job runs.
int ErrorKindOf(std::uint8_t state, bool timeout);
// The job counts consecutive errors and gives up at its limit.
bool Counted(std::uint8_t state);
// The job's own interval between two steps (Job::paceMs); 0 when no job runs.
int PaceOf(std::uint8_t state);

} // namespace Jobs
