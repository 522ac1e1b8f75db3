/*
 * Tests the firmware download sequencer on the EngineTest fixture. SetUp fills the flash and
 * EEPROM images with distinct patterns; Start leaves the engine as the firmware command does
 * (state 250, download speed, the progress memo shown) and sends the first flash block; the
 * panel's answer function scripts the acknowledgements. The tests check the frame sequence and
 * CRCs for several EEPROM sizes, repeats after a time-out and giving up at the sixth error,
 * replies other than the acknowledgement, and a port that fails to open.
 */
#include "Boot.h"
#include "EngineFixture.h"

#include <QAction>

using namespace Data;

class BootTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Different patterns let a frame's data bytes show which offset of which image it carries.
        for (std::size_t i = 0; i < FlashImage.size(); ++i)
            FlashImage[i] = static_cast<std::uint8_t>(i * 7);
        for (std::size_t i = 0; i < EepromImage.size(); ++i)
            EepromImage[i] = static_cast<std::uint8_t>(i * 3 + 1);
    }
    // Starts the download as the firmware command does.
    void Start(int eepromBlocks)
    {
        EepromBlocks = static_cast<std::uint16_t>(eepromBlocks);
        StepIndex = 0;
        ErrCount = 0;
        SeqState = 250;
        form->ComPort1.SetBaudRate(DownloadBaud);
        form->TeMemo2->show();
        form->TeMemo1->hide();
        SendFlashBlock();
        // Set after the first send, as the firmware command does.
        PendingReq = 200;
    }
    void AckEverything()
    {
        // Every frame is acknowledged with 0x07 0xA5 after 5 ms.
        panel.answer = [](const Bytes&) { return std::vector<PeerChunk>{{5, {0x07, 0xA5}}}; };
    }
    // The block number of a frame: flash and EEPROM frames carry it before their CRC.
    static int BlockOf(const Bytes& f) { return f.size() == 8 ? -1 : f[f.size() - 3]; }
};

TEST_F(BootTest, StepTableForEveryEepromSize)
{
    for (int e : {0, 1, 128}) {
        line->written.clear();
        AckEverything();
        Start(e);
        Advance(5000);
        // 120 flash blocks, e EEPROM blocks, block 127 and the final frame. Example: e = 128 gives
        // 250 frames.
        ASSERT_EQ(static_cast<int>(Sent()), 122 + e) << e;
        for (int i = 0; i < 120; ++i) {
            const Bytes& f = line->written[i];
            // 512 bytes of flash, the block number and a two-byte CRC over the first 513 bytes,
            // low byte first.
            ASSERT_EQ(f.size(), 515u);
            EXPECT_EQ(BlockOf(f), i);
            EXPECT_EQ(f[0], FlashImage[512 * i]);
            EXPECT_EQ(Crc16(f.data(), 513), f[513] | f[514] << 8);
        }
        for (int j = 0; j < e; ++j) {
            const Bytes& f = line->written[120 + j];
            // 16 bytes of EEPROM, the block number and a two-byte CRC; f[15] is block j's last
            // data byte.
            ASSERT_EQ(f.size(), 19u);
            EXPECT_EQ(BlockOf(f), j);
            EXPECT_EQ(f[15], EepromImage[16 * j + 15]);
        }
        // EEPROM block 127 is always sent after the others, its data from offset 2032.
        EXPECT_EQ(BlockOf(line->written[120 + e]), 127);
        EXPECT_EQ(line->written[120 + e][0], EepromImage[16 * 127]);
        EXPECT_EQ(line->written.back(), (Bytes{0, 0, 0, 0, 0, 0, 0x00, 0x1B}));

        EXPECT_EQ(SeqState, 0);
        EXPECT_EQ(Log(), (QStringList{"   : firmware upgrade...", "   : OK.", "   : Активный интерфейс -> RS-485(1).",
                                      "   : Порт COM1 больше недоступен."}));
        EXPECT_FALSE(form->ComPort1.Connected());
        // The download ends with the speed restored, the port closed and the main memo back.
        EXPECT_EQ(form->ComPort1.BaudRate(), 57600);
        EXPECT_TRUE(form->TeMemo1->isVisibleTo(form.get()));
    }
}

TEST_F(BootTest, FrameIsRepeatedAfterATimeOutAndTheDownloadGivesUpAtTheSixthError)
{
    int frames = 0;
    panel.answer = [&](const Bytes&) {
        ++frames;
        return frames <= 123 ? std::vector<PeerChunk>{{5, {0x07, 0xA5}}} : std::vector<PeerChunk>{};
    };
    Start(8);
    Advance(1235); // a frame every 10 ms: 120 flash blocks and EEPROM blocks 0, 1, 2 are through
    // 120 flash blocks plus EEPROM blocks 0 to 2, so block 3 is the one that goes unanswered.
    ASSERT_EQ(StepIndex, 123);
    const Bytes block3 = LastSent();
    EXPECT_EQ(BlockOf(block3), 3);
    Advance(505); // its 500 ms time-out, then the sequencer's tick
    EXPECT_EQ(LastSent(), block3);
    EXPECT_EQ(ErrCount, 1);
    EXPECT_EQ(Status(2), QStringLiteral("UPGRADE PROCESS : ОШИБКИ -> 01"));
    Advance(5 * 1000); // each repeat waits first until a late acknowledgement would have come
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(Log().size(), 4);
    EXPECT_EQ(Log()[1], QStringLiteral("   : ERROR: Нет ответа от пульта."));
    EXPECT_EQ(form->ComPort1.BaudRate(), 57600);
    // Block 3 goes out six times: once, then five repeats before the sixth error stops the
    // download.
    EXPECT_EQ(Sent(), 123u + 6u);
}

TEST_F(BootTest, RepliesOtherThanTheAcknowledgement)
{
    struct Case {
        Bytes reply;
        int errors;      // counted after the one reply
        int handledAtMs; // a short reply ends by the read gap
    };
    // A wrong second byte counts one error; 0xFF 0xFF counts none; a lone 0x07 ends by the 150 ms
    // read gap after arriving at 5 ms and counts one error.
    for (const Case& c : {Case{{0x07, 0xA6}, 1, 10}, Case{{0xFF, 0xFF}, 0, 10}, Case{{0x07}, 1, 160}}) {
        panel.answer = [&](const Bytes&) { return std::vector<PeerChunk>{{5, c.reply}}; };
        Start(0);
        Advance(c.handledAtMs);
        EXPECT_EQ(StepIndex, 0);
        EXPECT_EQ(ErrCount, c.errors);
        // Resets between cases: no answers, no job, and two seconds for pending timers to lapse.
        panel.answer = nullptr;
        SeqState = 0;
        Advance(2000);
    }
}

TEST_F(BootTest, PortFailureStopsTheDownload)
{
    line->openFails = true;
    form->ComPort1.SetPort(QStringLiteral("ttyUSB1"));
    Start(0);
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(Log(), (QStringList{"   : firmware upgrade...", "   : ОСТАНОВЛЕНО - ОШИБКА ОТКРЫТИЯ ПОРТА ttyUSB1"}));
    EXPECT_EQ(form->ComPort1.BaudRate(), 57600);
    Advance(10);
    // The 10 ms advance lets the engine drop the request Start set after the failed send.
    EXPECT_EQ(PendingReq, 0);
}
