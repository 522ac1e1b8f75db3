#include "ReplyCycle.h"

#include "Boot.h"
#include "Crc.h"
#include "Data.h"
#include "Dispatch.h"
#include "HexRows.h"
#include "IntToStrZ.h"
#include "Jobs.h"
#include "Net.h"
#include "SoftCheck.h"
#include "TForm1.h"

#include <algorithm>
#include <optional>
#include <utility>

using namespace Data;

namespace {

const QString OkLine = QStringLiteral("   : ОК.");
const QString ExceptionLine = QStringLiteral("   : ОШИБКА.");
const QString AnswerBehindLine = QStringLiteral("   : ОШИБКА -> за ответом на линии ещё байты.");

bool PortStaysOpen(std::uint8_t state)
{
    const Jobs::Step* step = Jobs::StepOf(state);
    return step && step->portStaysOpen;
}

bool IsException(std::uint8_t function)
{
    return function == 0x83 || function == 0x86 || function == 0x90;
}

bool IsRequestFunction(std::uint8_t function)
{
    return function == 0x03 || function == 0x06 || function == 0x10;
}

bool FromAddressAsked(std::uint8_t address)
{
    return address == ReplyAddress || address == MovedAddress;
}

// Whether the bytes that came behind the reply begin another answer from the panel: the address
// asked (or the one a bus address write moved it to) and a function code that answers a request.
// Whatever else comes behind a reply is dropped, as the fixed-length read drops it: the stray
// bytes many RS-485 converters give as the line turns round (00, FF, a half character such as F8)
// begin no answer. Such bytes may stand between a reply and a copy of it, so the answer is looked
// for past them too. A boot-loader frame's reply names no address (ReplyAddress -1) and is never
// judged by this.
bool AnswerBegins(const QByteArray& behind)
{
    for (qsizetype i = 0; i + 1 < behind.size(); ++i)
        if (FromAddressAsked(static_cast<std::uint8_t>(behind[i]))
            && IsRequestFunction(static_cast<std::uint8_t>(behind[i + 1]) & 0x7F))
            return true;
    return false;
}

// The bytes behind the reply end in one that may begin another answer (the address asked), whose
// function code has not come yet.
bool EndsInAnswerHead(const QByteArray& behind)
{
    return !behind.isEmpty() && FromAddressAsked(static_cast<std::uint8_t>(behind.back()));
}

// How long the line must have been quiet behind a possible answer head before the reply is judged
// without it. A USB serial converter hands bytes over when its latency timer runs out (16 ms as a
// rule), so a read may end anywhere, right after the address of an answer that follows; at low
// speeds three characters take longer still.
int AnswerHeadWaitMs(int baud)
{
    constexpr int LatencyAndMarginMs = 20;
    constexpr int BitsInThreeCharacters = 30;
    return std::max(LatencyAndMarginMs, (BitsInThreeCharacters * 1000 + baud - 1) / std::max(baud, 1));
}

// A reply refused before its handler, and its line.
struct Refusal {
    QString line;
    // The line showed another answer than the request's (behind the reply, or from another
    // address), which may have hidden the request's own.
    bool anotherAnswer;
};

// The reply checked against its request, as far as the line and its frame tell: no other answer
// began behind it (of two answers in one reply's time, a late one and the request's own, neither
// can be told for the answer), it comes from the address asked (the echo of a bus address write
// also from the address written), it answers the request's function (or refuses it), and a
// function 03 reply holds as many bytes as its byte count says (else its handler would read bytes
// that never came). The refusal, or none for a reply fit for its handler. Function codes the panel
// never answers with (the two bytes FF FF among them) are left to the dispatch, which gives them
// no line.
std::optional<Refusal> Mismatch()
{
    if (RxAnswerBehind)
        return Refusal{AnswerBehindLine, true};
    const std::uint8_t function = IoBuf[1] & 0x7F;
    if (!IsRequestFunction(function))
        return std::nullopt;
    if (ReplyAddress >= 0 && !FromAddressAsked(IoBuf[0]))
        return Refusal{QStringLiteral("   : ОШИБКА -> ответ с адреса %1 на запрос к адресу %2.")
                           .arg(IntToStrZ(IoBuf[0], 3), IntToStrZ(static_cast<std::uint16_t>(ReplyAddress), 3)),
                       true};
    if (ReplyAddress >= 0 && function != ReplyFunction)
        return Refusal{ExceptionLine, false};
    if (IoBuf[1] == 0x03 && (RxCount < 3 || IoBuf[2] + 5 != RxCount))
        return Refusal{ExceptionLine, false};
    return std::nullopt;
}

// The CRC at the end of the first `length` bytes of IoBuf matches the bytes before it.
bool CrcHolds(int length)
{
    const int n = length - 2;
    return FrameCrc(IoBuf, static_cast<std::uint8_t>(n)) == IoBuf[n] + 256 * IoBuf[n + 1];
}

// The reply's length in the read: an exception reply is shorter than any reply awaited, so its
// read ends at the gap with whatever the line gave behind it; a whole exception frame (its CRC
// good) at the read's head is the reply, and the rest came behind it.
int ReplyLength()
{
    constexpr int ExceptionLength = 5; // address, function | 0x80, code, CRC
    const bool exceptionAhead =
        ReplyAddress >= 0 && RxCount > ExceptionLength && IsException(IoBuf[1]) && CrcHolds(ExceptionLength);
    return exceptionAhead ? ExceptionLength : RxCount;
}

// Every byte that came behind the reply: the read's past the reply, then the port's after the
// read.
QByteArray BytesBehindReply(const QByteArray& behindRead)
{
    const int length = ReplyLength();
    return QByteArray(reinterpret_cast<const char*>(IoBuf.data()) + length, RxCount - length) + behindRead;
}

} // namespace

bool CheckReplyCrc()
{
    return RxCount >= 2 && CrcHolds(RxCount);
}

Verdict LogReplyAndDispatch(LogPane* log)
{
    log->DropLastLine();
    for (const QString& row : HexRows(QStringLiteral("RX : "), IoBuf.data(), RxCount, 38))
        log->Add(row);
    return DispatchReply();
}

Verdict DispatchReply()
{
    // A reply checked for its CRC: address and function at least, and no more than was asked.
    KZUL_CHECK(RxCount >= 2 && RxCount <= RxExpected, return Verdict::RefusedOnLine);
    const std::uint8_t function = IoBuf[1];
    const std::uint8_t state = SeqState; // the job the reply belongs to, before a handler ends it
    // The reply to the running job's own step, not to a user command sent between two steps.
    const bool jobStep = Jobs::Counted(state) && PendingReq == Jobs::AwaitedOf(state);
    // A reply without a handler is confirmed by its result line alone (a write), unless it
    // answers a job's step, whose handler it should have met, or a request no one awaits any more.
    Verdict verdict = jobStep ? Verdict::RefusedOnLine : Verdict::Taken;
    if (const std::optional<Refusal> refusal = Mismatch()) {
        // Not the answer to the request: perhaps a late one to an earlier request, or another
        // device's on a shared bus.
        Form1->TeMemo1->Add(refusal->line);
        verdict = Verdict::RefusedOnLine;
        if (refusal->anotherAnswer)
            Form1->RepeatSearchPoll();
    } else if (IsRequestFunction(function)) {
        if (const Dispatch::Handler* handler = Dispatch::Find(function, PendingReq))
            verdict = (*handler)();
        else if (PendingReq == Awaited::Abandoned)
            verdict = Verdict::RefusedOnLine;
        if (verdict == Verdict::Taken)
            Form1->TeMemo1->Add(OkLine);
    } else if (IsException(function)) {
        Form1->TeMemo1->Add(ExceptionLine);
        verdict = Verdict::RefusedContent; // the panel's own answer to the request
    } else {
        // A code no request is answered with (the two bytes FF FF among them): not the answer,
        // which may still be on its way.
        verdict = Verdict::RefusedOnLine;
    }
    // A panel that answers a step with anything its handler does not take (an exception, a reply
    // refused or of another kind) must not keep a counted job running for ever: it is an error
    // of the step. The boot loader's other replies are not counted; the frame is repeated.
    if (jobStep && verdict != Verdict::Taken && verdict != Verdict::TakenSilently && SeqState == state
        && (state != State::Firmware || IsException(function)))
        Form1->ReportLinkError(static_cast<std::uint8_t>(Jobs::ErrorKindOf(state, false)));
    return verdict;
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
    const int kind = Jobs::ErrorKindOf(SeqState, timeout);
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
    // A reply that has begun to arrive is read to its end: the time-out must not cut it, nor
    // may it count while the request still waits for the line. The timer keeps running, so a
    // read that is abandoned (port closed or lost) still ends in a time-out here.
    if (ComPort1.Reading() || ComPort1.Holding() || inReplyCycle_)
        return;
    // When the bytes behind the reply end in the panel's address, that byte may begin another
    // answer whose function code is still on its way: the reply is judged once the line has said
    // more or been quiet long enough, the window going on meanwhile. A stray byte that happens to
    // be the panel's address costs that wait, never the reply. A port closed or lost before the
    // line said more leaves the doubt standing: the reply is refused on the line.
    const QByteArray behind = BytesBehindReply(ComPort1.Behind());
    const bool answerBehind = AnswerBegins(behind);
    if (!answerBehind && EndsInAnswerHead(behind)) {
        if (const int wait = ComPort1.MsUntilQuiet(AnswerHeadWaitMs(ComPort1.BaudRate())); wait > 0) {
            judgingHead_ = true;
            Timer_Rx.SetInterval(wait);
            return;
        }
    }
    Timer_Rx.SetEnabled(false);
    inReplyCycle_ = true;
    RxAnswerBehind = answerBehind || (std::exchange(judgingHead_, false) && !ComPort1.ReplyPending());
    RxCount = ReplyLength();
    ComPort1.AbortAllAsync(); // the reply is taken as read: nothing that comes now is part of it
    const std::uint8_t state = SeqState;
    if (!PortStaysOpen(state))
        ComPort1.Close();
    TeMemo1->SetColor(LogColors::Reply);
    Verdict verdict = Verdict::RefusedOnLine; // until a reply has been taken or refused for what it says
    if (RxCount == 0) {
        RouteFailure(true);
    } else if (OnBootAck() == 255) {
        inReplyCycle_ = false;
        return;
    } else if (!CheckReplyCrc()) {
        RouteFailure(false);
    } else {
        verdict = LogReplyAndDispatch(TeMemo1);
    }
    // A reply that failed or was refused on the line may be a late answer to an earlier request,
    // or the request's own answer may still be on its way: nothing goes out until the line has
    // been quiet for as long as that answer may take. A reply refused for what it says was the
    // answer: nothing more comes. The device search goes on at once, its polls timing out in
    // their normal course and a find counting only from the address polled; but a poll asked
    // again waits for the quiet too, so that the rest of what hid the panel's answer does not
    // meet it.
    if (verdict == Verdict::RefusedOnLine && (state != State::Search || repeatPoll_))
        ComPort1.HoldUntilQuiet(ArmedTimeoutMs);
    ClosingSteps();
    inReplyCycle_ = false;
}

void TForm1::ClosingSteps()
{
    RxCount = 0;
    RxAnswerBehind = false;
    PendingReq = 0;
    ParamSync = 0;
    if (!parked_.Empty()) {
        Timer_Wait.SetEnabled(true);
    } else if (SeqState != 0) {
        Timer_Programm.SetEnabled(true);
    }
    // A parked command runs before the job's next step: both at once would put two requests on
    // the line.
    KZUL_CHECK(!(Timer_Wait.Enabled() && Timer_Programm.Enabled()), Timer_Programm.SetEnabled(false));
    // What a handler left to be done once the cycle is over (a question to the user).
    const bool inCycle = std::exchange(inReplyCycle_, false);
    for (auto& after : std::exchange(afterCycle_, {}))
        AfterReplyCycle(std::move(after));
    inReplyCycle_ = inCycle;
}
