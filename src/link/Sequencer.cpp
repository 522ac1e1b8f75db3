#include "Data.h"
#include "Jobs.h"
#include "TForm1.h"

#include <algorithm>
#include <utility>

using namespace Data;

namespace {
// The pause of a job after a user command has gone out between two of its steps.
constexpr int PauseMs = 500;
} // namespace

void TForm1::Timer_ProgrammTimer()
{
    Timer_Programm.SetEnabled(false);
    if (ticking_ || inReplyCycle_)
        return; // a modal loop inside the engine: the reply cycle's end arms the step again
    const Jobs::Step* step = Jobs::StepOf(SeqState);
    if (!step)
        return; // no job (any more): a user command's awaited reply stays awaited
    // The pause for a user command is over: the job goes on at its own pace.
    if (std::exchange(pausedForCommand_, false) && Jobs::PaceOf(SeqState) > 0)
        Timer_Programm.SetInterval(Jobs::PaceOf(SeqState));
    ticking_ = true;
    const std::uint8_t state = SeqState;
    const std::uint8_t awaited = step->awaited;
    step->send();
    if (SeqState == state && !portFailurePending_)
        PendingReq = awaited; // unless sending ended the job
    ticking_ = false;
}

void TForm1::RunJob(std::uint8_t state)
{
    SeqState = state;
    pausedForCommand_ = false;
    Timer_Programm.SetInterval(Jobs::PaceOf(state));
    Timer_Programm.SetEnabled(true);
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
    if (SeqState != 0) {
        Timer_Programm.SetInterval(PauseMs);
        pausedForCommand_ = true;
    }
    return 0;
}

// Timer_Wait: runs the oldest parked command once.
void TForm1::RunParked()
{
    if (rerunning_ || inReplyCycle_)
        return; // a modal loop inside the engine: the command runs once that has ended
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
