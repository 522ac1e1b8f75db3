#include "Net.h"

#include "Crc.h"
#include "Data.h"
#include "HexRows.h"
#include "Jobs.h"
#include "TForm1.h"

#include <algorithm>

using namespace Data;

namespace {

constexpr int WriteTimeoutMs = 350;

} // namespace

void StartReplyTimer(int intervalMs)
{
    // The reply time-out counts from the end of this write, also when an earlier request's
    // timer is still running; a frame that waits for the line counts it once it is out.
    ArmedTimeoutMs = intervalMs;
    Form1->Timer_Rx.SetEnabled(false);
    Form1->Timer_Rx.SetInterval(Form1->ComPort1.MsUntilSent() + intervalMs);
    Form1->Timer_Rx.SetEnabled(true);
}

void RestartReplyTimer()
{
    StartReplyTimer(ArmedTimeoutMs);
}

namespace {

void Put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v & 0xFF);
}

void BuildShortRequest(std::uint8_t function, std::uint16_t a, std::uint16_t b)
{
    IoBuf[0] = DevAddr;
    IoBuf[1] = function;
    Put16(&IoBuf[2], a);
    Put16(&IoBuf[4], b);
    AppendCrc(IoBuf.data(), 6);
}

void BeginRequestLog(LogPane* log)
{
    log->SetColor(LogColors::Request);
    log->Clear();
}

} // namespace

void LogRequest(LogPane* log, const std::uint8_t* frame, int n)
{
    for (const QString& row : HexRows(QStringLiteral("TX : "), frame, n, 33))
        log->Add(row);
    log->Add(QStringLiteral("RX :"));
}

bool WriteFrame(const std::uint8_t* frame, int n, std::uint8_t expected, bool modbus)
{
    // What the reply must be belongs to the request: set before the write, so that no answer can
    // be read against the request before.
    RxExpected = expected;
    RxCount = 0;
    RxAnswerBehind = false;
    ReplyAddress = modbus ? frame[0] : -1;
    ReplyFunction = modbus ? frame[1] : 0;
    MovedAddress = -1; // the bus address write sets it once its frame is out
    ComPort& port = Form1->ComPort1;
    if (port.Open() && port.Write(QByteArray(reinterpret_cast<const char*>(frame), n)))
        return true;
    Form1->SendFailed();
    return false;
}

int ReadTimeoutMs()
{
    if (SeqState == State::Search)
        return SearchDelay;
    switch (BaudIndex) {
    case 0: return 3000;
    case 1: return 1500;
    case 2: return 700;
    default: return 350;
    }
}

// The 8-byte function 03 and 06 requests: built, logged, written, and their reply armed.
void SendShortRequest(std::uint8_t function, std::uint16_t a, std::uint16_t b, LogPane* log, std::uint8_t expected,
                      int timeoutMs)
{
    BuildShortRequest(function, a, b);
    BeginRequestLog(log);
    LogRequest(log, IoBuf.data(), 8);
    if (WriteFrame(IoBuf.data(), 8, expected, true))
        StartReplyTimer(timeoutMs);
}

void SendWriteRegister(std::uint16_t reg, std::uint16_t value, LogPane* log)
{
    SendShortRequest(0x06, reg, value, log, 8, WriteTimeoutMs);
}

void SendReadRegisters(std::uint16_t first, std::uint16_t count, LogPane* log)
{
    SendShortRequest(0x03, first, count, log, static_cast<std::uint8_t>(2 * count + 5), ReadTimeoutMs());
}

void SendReadRecords(std::uint16_t first, std::uint16_t count, LogPane* log)
{
    SendShortRequest(0x03, first, count, log, static_cast<std::uint8_t>(12 * count + 5), ReadTimeoutMs());
}

void SendRawFrame(QByteArray frame, std::uint8_t n, std::uint8_t expected, std::uint16_t interval, LogPane* log)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.constData());
    n = static_cast<std::uint8_t>(std::min<qsizetype>(n, frame.size()));
    BeginRequestLog(log);
    LogRequest(log, bytes, n);
    if (WriteFrame(bytes, n, expected, true))
        StartReplyTimer(interval != 0 ? interval : ArmedTimeoutMs);
}
