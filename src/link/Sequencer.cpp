#include "Boot.h"
#include "Data.h"
#include "Net.h"
#include "TForm1.h"

#include <algorithm>

using namespace Data;

namespace {
constexpr std::uint16_t ArchivePointers = 0x25DC;
constexpr std::uint16_t ConfigPages = 0x0F00;
} // namespace

void TForm1::Timer_ProgrammTimer()
{
    Timer_Programm.SetEnabled(false);
    switch (SeqState) {
    case 1:
        SendReadRegisters(ConfigPages + StepIndex, 96, TeMemo1);
        PendingReq = 20;
        break;
    case 2:
        SendConfigPage(StepIndex);
        PendingReq = 21;
        break;
    case 3:
        SendWriteRegister(0xFFFF, 0, TeMemo1);
        PendingReq = 22;
        break;
    case 4:
        SendReadRegisters(6, 1, TeMemo1);
        PendingReq = 23;
        break;
    case 5:
        SendReadRegisters(ArchivePointers, 2, TeMemo1);
        PendingReq = 24;
        break;
    case 6:
        SendReadRegisters(static_cast<std::uint16_t>(ArchReg), 1, TeMemo1);
        RxExpected = 17;
        PendingReq = 25;
        break;
    case 7:
        SendReadRegisters(ArchivePointers, 2, TeMemo1);
        PendingReq = 26;
        break;
    case 8:
        SendReadRegisters(static_cast<std::uint16_t>(ArchReg), 20, TeMemo1);
        RxExpected = 245;
        PendingReq = 27;
        break;
    case 16:
        SendReadRegisters(0, 23, TeMemo1);
        PendingReq = 50;
        break;
    case 17:
        SendReadRegisters(ArchivePointers, 1, TeMemo1);
        PendingReq = 51;
        break;
    case 18:
        SendReadRegisters(ArchivePointers, 1, TeMemo1);
        PendingReq = 52;
        break;
    case 19:
        SendReadRegisters(MonReg, 1, TeMemo1);
        RxExpected = 17;
        PendingReq = 53;
        break;
    case 250:
        SendBootStep();
        PendingReq = 200;
        break;
    case 254:
        if (DevAddr >= 247) { // the last address answered, but not as the panel
            SearchNotFound();
            break;
        }
        ++DevAddr;
        TeProgressBar1->SetPosition(DevAddr);
        SendReadRegisters(0, 1, TeMemo1);
        PendingReq = 254;
        break;
    default:
        break;
    }
}

bool TForm1::ReplyAwaited() const
{
    return Timer_Rx.Enabled() || ComPort1.Reading();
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
    if (ReplyAwaited() || portFailurePending_)
        return; // its reply cycle (or the failure handling) carries on from here
    // The command sent nothing: the next parked one runs, or the job resumes.
    if (!parked_.empty())
        Timer_Wait.SetEnabled(true);
    else if (SeqState != 0)
        Timer_Programm.SetEnabled(true);
}
