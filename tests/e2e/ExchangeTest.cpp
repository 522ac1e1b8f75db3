// Single requests from the program's senders, answered (or not) by panel-sim.
#include "SimLine.h"

#include "Data.h"
#include "Net.h"

using namespace Data;

// Reads 24 registers from address 0 of the panel at 247 and checks the whole exchange as the log
// shows it, split over two RX lines.
TEST_F(SimLineTest, ParameterBlockRead)
{
    Start({});
    SendReadRegisters(0, 24, form->TeMemo1);
    // AwaitResult waits for the answer to the request kind named in PendingReq: 3 for this read,
    // 29 for the single-register writes below.
    PendingReq = 3;
    ASSERT_TRUE(AwaitResult()) << Log().join('\n').toStdString();

    const QStringList log = Log();
    ASSERT_EQ(log.size(), 4);
    // The request is F7 (address 247), 03, start 00 00, count 00 18 (24), then the CRC, 51 56 low
    // byte first.
    EXPECT_EQ(log[0], QStringLiteral("TX : F7 03 00 00 00 18 51 56 "));
    // Registers 0..6 (type 11, address 247, speed 8, state 1, record count 0), then the clock.
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("RX : F7 03 30 00 0B 00 F7 00 08 00 01 00 00 00 00 00 00 ")))
        << log[1].toStdString();
    // The reply is 3 header bytes plus 0x30 = 48 data bytes plus 2 CRC bytes, 53 in all: 38 on
    // this line and the other 15 on the next.
    EXPECT_EQ(log[1].size(), QStringLiteral("RX : ").size() + 38 * 3);
    // The rest of register 17 (contrast 35) up to register 23, then the CRC.
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("     23 70 7F 00 00 00 04 00 00 00 A0 00 00 ")))
        << log[2].toStdString();
    // The continuation line starts with five spaces in place of the "RX : " tag, then holds the
    // other 15 bytes at three characters each.
    EXPECT_EQ(log[2].size(), 5 + 15 * 3);
    EXPECT_EQ(log[3], QStringLiteral("   : ОК."));
    // The port is closed once the exchange is over, whatever the outcome.
    EXPECT_FALSE(form->ComPort1.Connected());
}

TEST_F(SimLineTest, OneRequestEachWay)
{
    enum class Send { ReadBlock, WriteContrast, WriteReadOnly };
    struct Case {
        const char* name;
        std::vector<std::string> simArgs;
        Send send;
        QStringList log;
    };
    const QString readTx = QStringLiteral("TX : F7 03 00 00 00 18 51 56 ");
    const Case cases[] = {
        {"contrast written and echoed",
         {},
         Send::WriteContrast,
         {QStringLiteral("TX : F7 06 00 11 A9 50 B3 35 "), QStringLiteral("RX : F7 06 00 11 A9 50 B3 35 "),
          QStringLiteral("   : ОК.")}},
        {"a read-only register refused",
         {},
         Send::WriteReadOnly,
         {QStringLiteral("TX : F7 06 00 04 00 01 1D 5D "), QStringLiteral("RX : F7 86 02 23 93 "),
          QStringLiteral("   : ОШИБКА.")}},
        {"reply dropped",
         {"--drop", "1"},
         Send::ReadBlock,
         {readTx, QStringLiteral("RX :"), QStringLiteral("   : TIME OUT.")}},
        {"reply with a bad CRC",
         {"--bad-crc", "1"},
         Send::ReadBlock,
         {readTx, QStringLiteral("RX :"), QStringLiteral("   : CRC ERROR.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts its own panel with its own fault options, so a dropped or spoilt reply
        // affects only that case.
        Start(c.simArgs);
        switch (c.send) {
        case Send::ReadBlock:
            SendReadRegisters(0, 24, form->TeMemo1);
            PendingReq = 3;
            break;
        case Send::WriteContrast:
            // A write to register 17 is answered by an echo of the request, byte for byte.
            SendWriteRegister(17, 0xA950, form->TeMemo1);
            PendingReq = 29;
            break;
        case Send::WriteReadOnly:
            // Register 4 refuses the write: the reply carries function 0x86, the write's code with
            // its high bit set, and the log ends in ОШИБКА.
            SendWriteRegister(4, 1, form->TeMemo1);
            PendingReq = 29;
            break;
        }
        EXPECT_TRUE(AwaitResult());
        EXPECT_EQ(Log(), c.log);
        EXPECT_FALSE(form->ComPort1.Connected());
        // Tears down the panel and form inside the loop so the next case's Start begins from a
        // fresh simulator.
        TearDown();
    }
}
