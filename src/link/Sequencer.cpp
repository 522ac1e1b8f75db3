#include "Data.h"
#include "Jobs.h"
#include "SoftCheck.h"
#include "TForm1.h"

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
    // One request of a job in flight at a time: the tick is armed only once the step's reply
    // has been handled. Sending now would leave two answers to tell apart.
    KZUL_CHECK(!(Timer_Rx.Enabled() && PendingReq == step->awaited), return );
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
    // Commands still waiting (held back for the job a search takes over, or for one that has just
    // ended) go first: the last of them arms the job's first step, as after any parked command.
    Timer_Programm.SetEnabled(parked_.Empty());
}

bool TForm1::ReplyAwaited() const
{
    // A send that failed a moment ago is still being wound up: nothing may go out before that.
    return Timer_Rx.Enabled() || portFailurePending_;
}

std::uint8_t TForm1::DeferIfBusy(Command handler, CommandTarget target)
{
    return DeferIfBusy([this, handler] { (this->*handler)(); }, target);
}

std::uint8_t TForm1::DeferIfBusy(std::function<void()> again, CommandTarget target)
{
    const bool ownTurn = running_ && running_->target == target;
    if (SeqState != 0)
        Timer_Programm.SetEnabled(false);
    const bool jobReplyAwaited = SeqState != 0 && ReplyAwaited();
    if (ownTurn && jobReplyAwaited) {
        parked_.KeepFirst(*running_); // another request went out meanwhile: still next
        return 1;
    }
    // Commands go in the order they came: one that finds others waiting waits behind them.
    if (!ownTurn && (jobReplyAwaited || !parked_.Empty())) {
        parked_.Park({target, std::move(again)});
        if (!ReplyAwaited())
            Timer_Wait.SetEnabled(true); // no reply cycle will start the waiting ones
        return 1;
    }
    Timer_Wait.SetEnabled(false);
    if (SeqState != 0) {
        Timer_Programm.SetInterval(PauseMs);
        pausedForCommand_ = true;
    }
    return 0;
}

// Timer_Wait: runs the first parked command once.
void TForm1::RunParked()
{
    if (running_ || inReplyCycle_)
        return; // a modal loop inside the engine: the command runs once that has ended
    Timer_Wait.SetEnabled(false);
    running_ = parked_.TakeFirst();
    if (!running_)
        return;
    running_->run();
    running_.reset();
    if (ReplyAwaited())
        return; // its reply cycle (or the failure handling) carries on from here
    // The command sent nothing: the next parked one runs, or the job resumes.
    if (!parked_.Empty())
        Timer_Wait.SetEnabled(true);
    else if (SeqState != 0)
        Timer_Programm.SetEnabled(true);
}
