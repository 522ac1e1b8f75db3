#include "ReplyCycle.h"

#include "Boot.h"
#include "Crc.h"
#include "Data.h"
#include "Dispatch.h"
#include "HexRows.h"
#include "JobKinds.h"
#include "Net.h"
#include "TForm1.h"

#include <algorithm>

using namespace Data;

namespace {

const QString OkLine = QStringLiteral("   : ОК.");
const QString ExceptionLine = QStringLiteral("   : ОШИБКА.");

bool PortStaysOpen(std::uint8_t state)
{
    switch (state) {
    case 1: case 2: case 4: case 5: case 6: case 7: case 250: case 254:
        return true;
    default:
        return false;
    }
}

bool IsException(std::uint8_t function)
{
    return function == 0x83 || function == 0x86 || function == 0x90;
}

// A function 03 reply whose byte count disagrees with its length would have its handler read
// bytes that never came.
bool Malformed()
{
    return IoBuf[1] == 0x03 && (RxCount < 3 || IoBuf[2] + 5 != RxCount);
}

} // namespace

void EndConfigWrite()
{
    SeqState = 0;
    Form1->UpdateStatusBar();
    Form1->TeProgressBar1->hide();
    Form1->TeMemo1->Clear();
    Form1->TeMemo1->Add(QStringLiteral("   : запись конфигурации пульта..."));
    Form1->TeMemo2->hide();
    Form1->TeMemo1->show();
}

bool CheckReplyCrc()
{
    if (RxCount < 2)
        return false;
    const int n = RxCount - 2;
    return FrameCrc(IoBuf, static_cast<std::uint8_t>(n)) == IoBuf[n] + 256 * IoBuf[n + 1];
}

void LogReply(LogPane* log)
{
    log->DropLastLine();
    for (const QString& row : HexRows(QStringLiteral("RX : "), IoBuf.data(), RxCount, 38))
        log->Add(row);
}

void LogReplyAndDispatch(LogPane* log)
{
    LogReply(log);
    DispatchReply();
}

void DispatchReply()
{
    const std::uint8_t function = IoBuf[1];
    const std::uint8_t state = SeqState; // the job the reply belongs to, before a handler ends it
    // The reply to the running job's own step, not to a user command sent between two steps.
    const bool jobStep = CountedJob(state) && PendingReq == JobReplyCode(state);
    bool taken = false;
    if (function == 0x03 || function == 0x06 || function == 0x10) {
        if (const Dispatch::Handler* handler = Dispatch::Find(function, PendingReq)) {
            (*handler)();
            taken = PendingReq != 255;
        }
        if (function != 0x03 || PendingReq != 255)
            Form1->TeMemo1->Add(OkLine);
    } else if (IsException(function)) {
        Form1->TeMemo1->Add(ExceptionLine);
    }
    // A panel that answers a step with anything its handler does not take (an exception, a reply
    // refused or of another kind) must not keep a counted job running for ever: it is an error
    // of the step. The boot loader's other replies are not counted; the frame is repeated.
    if (jobStep && !taken && SeqState == state && (state != 250 || IsException(function)))
        Form1->ReportLinkError(static_cast<std::uint8_t>(ErrorKind(state, false)));
}

void TForm1::ComPort1RxChar(const QByteArray& bytes)
{
    RxCount = static_cast<i32>(std::min<qsizetype>(bytes.size(), RxExpected));
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.constData()), RxCount, IoBuf.begin());
    Timer_Rx.SetInterval(5);
    Timer_Rx.SetEnabled(true);
}

void TForm1::RouteFailure(bool timeout)
{
    const int kind = ErrorKind(SeqState, timeout);
    if (kind >= 0) {
        ReportLinkError(static_cast<std::uint8_t>(kind));
        return;
    }
    SeqState = 0;
    ComPort1.Close();
    TeMemo1->Add(timeout ? QStringLiteral("   : TIME OUT.") : QStringLiteral("   : CRC ERROR."));
}

void TForm1::Timer_RxTimer()
{
    // A reply that has begun to arrive is read to its end: the time-out must not cut it. The
    // timer keeps running, so a read that is abandoned (port closed or lost) still ends in a
    // time-out here.
    if (ComPort1.Reading())
        return;
    Timer_Rx.SetEnabled(false);
    ComPort1.AbortAllAsync(); // a late reply to this request must not be taken for the next
    if (!PortStaysOpen(SeqState))
        ComPort1.Close();
    TeMemo1->SetColor(LogColors::Reply);
    if (RxCount == 0) {
        RouteFailure(true);
    } else {
        if (OnBootAck() == 255)
            return;
        if (!CheckReplyCrc()) {
            RouteFailure(false);
        } else if (Malformed()) {
            LogReply(TeMemo1);
            if (ErrorKind(SeqState, false) >= 0)
                RouteFailure(false);
            else
                TeMemo1->Add(ExceptionLine);
        } else {
            LogReplyAndDispatch(TeMemo1);
        }
    }
    ClosingSteps();
}

void TForm1::ClosingSteps()
{
    RxCount = 0;
    PendingReq = 0;
    ParamSync = 0;
    if (!parked_.empty()) {
        Deferred = 0;
        Timer_Wait.SetEnabled(true);
    } else if (SeqState != 0) {
        Timer_Programm.SetEnabled(true);
    }
}
