/*
 * Checks what each request sender puts on the line, how many reply bytes it then awaits
 * (RxExpected), how long Timer_Rx waits for them, and what it writes to the log memo. Every test
 * drives the EngineTest fixture's form and reads back the last frame written, the log lines and
 * the shared Data globals. Frames are compared byte for byte, with a CRC16 in the last two bytes,
 * low byte first.
 */
#include "EngineFixture.h"
#include "Jobs.h"
#include "Net.h"
#include "PageCommands.h"
#include "Transfer.h"

#include <QComboBox>
#include <QDate>

using namespace Data;

namespace {
// Each byte becomes two upper-case hex digits and a space, trailing space included, which matches
// the log's TX lines; {0xF7, 0x03} gives "F7 03 ".
QString Hex(const Bytes& bytes)
{
    QString s;
    for (std::uint8_t b : bytes)
        s += QStringLiteral("%1 ").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    return s;
}
} // namespace

class RequestTest : public EngineTest {};

TEST_F(RequestTest, ReadOfTheParameterBlock)
{
    SendReadRegisters(0, 24, form->TeMemo1);
    const Bytes frame{0xF7, 0x03, 0x00, 0x00, 0x00, 0x18, 0x51, 0x56};
    EXPECT_EQ(LastSent(), frame);
    EXPECT_EQ(Log(), (QStringList{QStringLiteral("TX : ") + Hex(frame), QStringLiteral("RX :")}));
    // A read reply is 3 header bytes, two per register and 2 CRC bytes: 3 + 2·24 + 2 = 53.
    EXPECT_EQ(RxExpected, 53);
    EXPECT_EQ(form->TeMemo1->Color(), LogColors::Request);
    EXPECT_TRUE(form->Timer_Rx.Enabled());
    EXPECT_EQ(form->Timer_Rx.Interval(), 350);
}

TEST_F(RequestTest, ReplyLengthsOfReads)
{
    struct Case {
        std::uint16_t first, count;
        std::uint8_t expected;
    };
    // By the same rule, 96 registers give 197, 1 gives 7, 32 gives 69 and 2 gives 9, whatever the
    // first register is.
    for (const Case& c : {Case{0x0F00 + 9, 96, 197}, Case{6, 1, 7}, Case{0, 32, 69}, Case{0x25DC, 2, 9}}) {
        SendReadRegisters(c.first, c.count, form->TeMemo1);
        EXPECT_EQ(RxExpected, c.expected) << c.first << "/" << c.count;
    }
}

TEST_F(RequestTest, WriteOfOneRegister)
{
    SendWriteRegister(0xFFFF, 0, form->TeMemo1);
    EXPECT_EQ(LastSent(), (Bytes{0xF7, 0x06, 0xFF, 0xFF, 0x00, 0x00, 0x9D, 0x78}));
    // A single-register write is answered by its 8-byte echo.
    EXPECT_EQ(RxExpected, 8);
    EXPECT_EQ(form->Timer_Rx.Interval(), 350);
}

TEST_F(RequestTest, ReadTimeOutFollowsTheSpeedExceptDuringTheSearch)
{
    // BaudIndex 0 to 3 give falling time-outs, and every higher index stays at 350. In the search
    // state (254), SearchDelay replaces the table even at index 0.
    const int byIndex[] = {3000, 1500, 700, 350, 350, 350, 350, 350};
    for (int i = 0; i < 8; ++i) {
        BaudIndex = static_cast<std::uint8_t>(i);
        SendReadRegisters(0, 1, form->TeMemo1);
        EXPECT_EQ(form->Timer_Rx.Interval(), byIndex[i]) << i;
    }
    BaudIndex = 0;
    SeqState = 254;
    SearchDelay = 200;
    SendReadRegisters(0, 1, form->TeMemo1);
    EXPECT_EQ(form->Timer_Rx.Interval(), 200);
}

TEST_F(RequestTest, TheTimeOutCountsFromTheLatestRequest)
{
    SendReadRegisters(0, 1, form->TeMemo1);
    Advance(300);
    SendWriteRegister(1, 5, form->TeMemo1);
    // The first request's 350 ms would have expired at 350, so a timer still running shows it was
    // re-armed by the send at 300.
    Advance(100); // 400 ms after the first request, 100 after the second
    EXPECT_TRUE(form->Timer_Rx.Enabled());
}

TEST_F(RequestTest, PageFrameIsLoggedInRowsOf33)
{
    // Fills the 192 bytes from offset 192 with 0 to 191, so each data byte's position in the frame
    // can be checked.
    for (int i = 0; i < 192; ++i)
        ConfigImage[64 * 3 + i] = static_cast<std::uint8_t>(i);
    SendConfigPage(3);
    const Bytes& frame = LastSent();
    // 7 header bytes + 192 data bytes + 2 CRC bytes = 201; the last data byte, 191, sits at 7 +
    // 191 = 198.
    ASSERT_EQ(frame.size(), 201u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 8), (Bytes{0xF7, 0x10, 0x0F, 0x03, 0x00, 0x01, 0xC0, 0x00}));
    EXPECT_EQ(frame[198], 191);
    EXPECT_EQ(Crc16(frame.data(), 199), frame[199] | frame[200] << 8);
    EXPECT_EQ(RxExpected, 8);
    EXPECT_EQ(form->Timer_Rx.Interval(), 500);

    const QStringList log = Log();
    // 201 bytes make 6 full rows of 33 (198 bytes) plus a row of 3, followed by the RX line, 8
    // lines in all.
    ASSERT_EQ(log.size(), 8);
    EXPECT_EQ(log[0], QStringLiteral("TX : ") + Hex(Bytes(frame.begin(), frame.begin() + 33)));
    for (int row = 1; row < 6; ++row)
        EXPECT_EQ(log[row],
                  QStringLiteral("     ") + Hex(Bytes(frame.begin() + 33 * row, frame.begin() + 33 * row + 33)));
    EXPECT_EQ(log[6], QStringLiteral("     ") + Hex(Bytes(frame.begin() + 198, frame.end())));
    EXPECT_EQ(log[7], QStringLiteral("RX :"));
}

TEST_F(RequestTest, ClockFromThePc)
{
    // Its 8-byte reply is awaited from the send on, also from the program's start state.
    panel.answer = [](const Bytes& f) {
        // Whatever the frame's address, the panel answers after 20 ms with an 8-byte write
        // confirmation.
        return std::vector<PeerChunk>{{20, WithCrc({f[0], 0x10, 0x00, 0x07, 0x00, 0x06})}};
    };
    // The PC's date as read before and after the send: the send may fall on either side of midnight.
    const QDate before = QDate::currentDate();
    SendClockFromPc();
    const QDate after = QDate::currentDate();
    EXPECT_EQ(RxExpected, 8);
    const Bytes& f = LastSent();
    // 7 header bytes, 12 data bytes as the byte count 0x0C says, and 2 CRC bytes.
    ASSERT_EQ(f.size(), 21u);
    EXPECT_EQ(Bytes(f.begin(), f.begin() + 7), (Bytes{0xF7, 0x10, 0x00, 0x07, 0x00, 0x06, 0x0C}));
    // Uses whichever read date has the day that was actually sent.
    const QDate today = f[14] == after.day() ? after : before;
    EXPECT_EQ(f[13], 0);
    EXPECT_EQ(f[14], today.day());
    EXPECT_EQ(f[16], today.month());
    EXPECT_EQ(f[18], today.year() % 100);
    EXPECT_EQ(Crc16(f.data(), 19), f[19] | f[20] << 8);
    EXPECT_EQ(form->Timer_Rx.Interval(), 2000);
    // The year combo box is capped at 2030 even when the PC's year is later.
    EXPECT_EQ(form->TeSComboBox4->currentText(), QString::number(std::min(today.year(), 2030)));
    EXPECT_EQ(form->TeSComboBox2->currentText(), QString::number(today.day()));
    EXPECT_EQ(Log().size(), 2);
    // The reply comes at 20 ms, so by 100 ms it has been handled as a write confirmation.
    PendingReq = Awaited::WriteOk;
    Advance(100);
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОК."));
}

TEST_F(RequestTest, PortThatCannotBeOpenedIsReportedAndNoReplyIsAwaited)
{
    form->ComPort1.SetPort(QStringLiteral("ttyUSB7"));
    line->openFails = true;
    SendReadRegisters(0, 1, form->TeMemo1);
    // These are set after the failed send, so the check below shows a deferred step clears them 10
    // ms later without adding a log line.
    PendingReq = 3;
    ParamSync = 1;
    const QStringList log = Log();
    // TX line, RX line and the port error.
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[2], QStringLiteral("   : ОШИБКА ОТКРЫТИЯ ПОРТА ttyUSB7"));
    EXPECT_EQ(form->TeMemo1->Color(), LogColors::Reply);
    EXPECT_FALSE(form->Timer_Rx.Enabled());
    Advance(10);
    EXPECT_EQ(PendingReq, 0);
    EXPECT_EQ(ParamSync, 0);
    EXPECT_EQ(Log().size(), 3);
}
