#include "Boot.h"
#include "Data.h"
#include "JobKinds.h"
#include "Net.h"
#include "TForm1.h"

#include <algorithm>

using namespace Data;

namespace {

constexpr std::uint16_t ArchivePointers = 0x25DC;
constexpr std::uint16_t ConfigPages = 0x0F00;

// One read of a job step: what to read, the reply length when it is not 2 * count + 5 (an
// archive register holds a whole 12-byte record), and the reply awaited.
struct ReadStep {
    std::uint16_t first;
    std::uint16_t count;
    std::uint8_t rxExpected; // 0: as the read computes it
    std::uint8_t pending;
};

// The read of job state `state`, if its step is a read.
bool ReadStepOf(std::uint8_t state, ReadStep& step)
{
    const auto archReg = static_cast<std::uint16_t>(ArchReg);
    switch (state) {
    case 1: step = {static_cast<std::uint16_t>(ConfigPages + StepIndex), 96, 0, 20}; return true;
    case 4: step = {6, 1, 0, 23}; return true;
    case 5: step = {ArchivePointers, 2, 0, 24}; return true;
    case 6: step = {archReg, 1, 17, 25}; return true;
    case 7: step = {ArchivePointers, 2, 0, 26}; return true;
    case 8: step = {archReg, 20, 245, 27}; return true;
    case 16: step = {0, 23, 0, 50}; return true;
    case 17: step = {ArchivePointers, 1, 0, 51}; return true;
    case 18: step = {ArchivePointers, 1, 0, 52}; return true;
    case 19: step = {MonReg, 1, 17, 53}; return true;
    default: return false;
    }
}

} // namespace

std::uint8_t JobReplyCode(std::uint8_t state)
{
    ReadStep read{};
    if (ReadStepOf(state, read))
        return read.pending;
    switch (state) {
    case 2: return 21;
    case 3: return 22;
    case 250: return 200;
    case 254: return 254;
    default: return 0;
    }
}

void TForm1::Timer_ProgrammTimer()
{
    Timer_Programm.SetEnabled(false);
    if (JobReplyCode(SeqState) == 0)
        return; // no job (any more): a user command's awaited reply stays awaited
    ReadStep read{};
    if (ReadStepOf(SeqState, read)) {
        SendReadRegisters(read.first, read.count, TeMemo1);
        if (read.rxExpected != 0)
            RxExpected = read.rxExpected;
    } else if (SeqState == 2) {
        SendConfigPage(StepIndex);
    } else if (SeqState == 3) {
        SendWriteRegister(0xFFFF, 0, TeMemo1);
    } else if (SeqState == 250) {
        SendBootStep();
    } else if (SeqState == 254) {
        if (DevAddr >= 247) { // the last address answered, but not as the panel
            SearchNotFound();
            return;
        }
        ++DevAddr;
        TeProgressBar1->SetPosition(DevAddr);
        SendReadRegisters(0, 1, TeMemo1);
    }
    PendingReq = JobReplyCode(SeqState);
}

bool TForm1::ReplyAwaited() const
{
    // A send that failed a moment ago is still being wound up: nothing may go out before that.
    return Timer_Rx.Enabled() || portFailurePending_;
}

std::uint8_t TForm1::DeferIfBusy(Command handler)
{
    if (SeqState != 0) {
        Timer_Programm.SetEnabled(false);
        if (ReplyAwaited()) {
            // Commands wait in the order they came; one that waits already keeps its place.
            if (handler == rerunning_)
                parked_.push_front(handler);
            else if (std::find(parked_.begin(), parked_.end(), handler) == parked_.end())
                parked_.push_back(handler);
            Deferred = 1;
            return 1;
        }
    }
    Timer_Wait.SetEnabled(false);
    Deferred = parked_.empty() ? 0 : 1;
    Timer_Programm.SetInterval(500);
    return 0;
}

// Timer_Wait: runs the oldest parked command once.
void TForm1::RunParked()
{
    Timer_Wait.SetEnabled(false);
    if (parked_.empty())
        return;
    rerunning_ = parked_.front();
    parked_.pop_front();
    (this->*rerunning_)();
    rerunning_ = nullptr;
    if (ReplyAwaited())
        return; // its reply cycle (or the failure handling) carries on from here
    // The command sent nothing: the next parked one runs, or the job resumes.
    if (!parked_.empty())
        Timer_Wait.SetEnabled(true);
    else if (SeqState != 0)
        Timer_Programm.SetEnabled(true);
}
