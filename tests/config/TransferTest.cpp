// Reading and writing the configuration through the sequencer, against the simulated panel.
#include "FileDialogSeam.h"
#include "TransferFixture.h"

#include <random>

using namespace Data;

namespace {

// Reads the big-endian register at bytes 2 and 3 of a frame. For example, 0x0F and 0x03 give
// 0x0F03, the register of page 1 (0x0F00 + 3 * 1).
std::uint16_t RegisterOf(const Bytes& f)
{
    return static_cast<std::uint16_t>(f[2] << 8 | f[3]);
}

// Reply faults, each on one reply.
void Lose(std::vector<PeerChunk>& reply)
{
    // With no chunks the panel stays silent, so the request's time-out runs out.
    reply.clear();
}

void BreakCrc(std::vector<PeerChunk>& reply)
{
    // Flips every bit of the frame's last byte, which is part of its CRC, so the frame fails its
    // check.
    reply.back().bytes.back() ^= 0xFF;
}

// A well-formed reply of another length than the one awaited: half a page, or a short echo.
void WrongLength(std::vector<PeerChunk>& reply)
{
    Bytes bytes = reply.front().bytes;
    // Function 0x03 is a read. The reply is cut to its 3-byte header plus 96 data bytes, half of a
    // 192-byte page, and its count byte is set to match. Any other reply, a write echo, is cut to
    // its first 4 bytes.
    if (bytes[1] == 0x03) {
        bytes.resize(3 + 96);
        bytes[2] = 96;
    } else {
        bytes.resize(4);
    }
    // The reply becomes a single chunk that keeps the first chunk's delay. Its CRC is computed
    // afresh, so only the length is wrong.
    reply = {{reply.front().delayMs, WithCrc(bytes)}};
}

// The panel answers after the request's time-out (350 ms a read, 500 ms a page write): its answer
// arrives while the repeat is awaited.
void Late(std::vector<PeerChunk>& reply)
{
    // 600 ms lies past both time-outs, so the answer arrives during the wait for the repeat.
    reply.front().delayMs += 600;
}

// Pairs a name used in failure messages with the function that spoils a reply.
struct Fault {
    const char* what;
    void (*spoil)(std::vector<PeerChunk>&);
};
// Each fault test runs once for every one of these four faults.
const Fault faults[] = {
    {"a lost reply", Lose}, {"a wrong-length reply", WrongLength}, {"a CRC error", BreakCrc}, {"a late reply", Late}};

} // namespace

TEST_F(TransferTest, ReadTakesAllPagesIntoTheModel)
{
    const sim::Bytes image = SampleImage();
    StartPanel(image);
    // The window holds a different model, so a read that took nothing would be caught.
    OtherModel();

    Click("Load_ButtA");
    EXPECT_EQ(SeqState, 1);
    EXPECT_TRUE(form->Add_Box->isHidden());
    EXPECT_TRUE(form->TeMemo1->isHidden());
    EXPECT_FALSE(form->TeMemo2->isHidden());
    EXPECT_EQ(form->TeMemo2->Lines(), QStringList{readLine});
    EXPECT_EQ(form->TeProgressBar1->maximum(), 203);
    EXPECT_EQ(form->TeProgressBar1->value(), 1);
    EXPECT_FALSE(form->TeProgressBar1->isHidden());

    ASSERT_TRUE(RunJob());
    // One read request per page: 68 pages of 192 bytes, the 13056 bytes compared in the write
    // tests.
    ASSERT_EQ(Sent(), 68u);
    for (std::size_t i = 0; i < Sent(); ++i) {
        EXPECT_EQ(line->written[i][1], 0x03);
        // Each page's register is 3 higher than the one before.
        EXPECT_EQ(RegisterOf(line->written[i]), 0x0F00 + 3 * i);
        // Asks for 96 two-byte registers, which is one 192-byte page.
        EXPECT_EQ(line->written[i][5], 96);
    }
    EXPECT_EQ(Log(), (QStringList{readLine, ok}));
    EXPECT_EQ(ModelText(), sampleModel);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), ConfigImage.begin()));
    EXPECT_EQ(Status(2), deviceText);
    EXPECT_TRUE(form->TeProgressBar1->isHidden());
    EXPECT_FALSE(form->TeMemo1->isHidden());
    EXPECT_TRUE(form->TeMemo2->isHidden());
    // The port is closed again once the job ends.
    EXPECT_FALSE(form->ComPort1.Connected());
}

TEST_F(TransferTest, ReadRepeatsAPageAfterOneFault)
{
    const sim::Bytes image = SampleImage();
    for (const Fault& f : faults) {
        // Spoils only reply 5, the answer for page 4 (counted from 0).
        StartPanelSpoiling(image, 5, f.spoil);
        OtherModel();
        Click("Load_ButtA");
        // Request 6 is the repeat of the page whose reply was spoiled.
        ASSERT_TRUE(clock.AdvanceUntil([this] { return requests == 6; }, 5000)) << f.what;
        EXPECT_EQ(Status(2), QStringLiteral("ЧТЕНИЕ КОНФИГА : ОШИБКИ -> 01")) << f.what;
        EXPECT_EQ(RegisterOf(line->written[5]), RegisterOf(line->written[4])) << f.what;
        ASSERT_TRUE(RunJob()) << f.what;
        // 69 requests: 68 pages plus one repeat.
        EXPECT_EQ(Sent(), 69u) << f.what;
        EXPECT_EQ(Log(), (QStringList{readLine, ok})) << f.what;
        EXPECT_EQ(ModelText(), sampleModel) << f.what;
        EXPECT_EQ(Status(2), deviceText) << f.what;
    }
}

TEST_F(TransferTest, ReadGivesUpAtTheEleventhErrorInARowAndKeepsTheModel)
{
    const sim::Bytes image = SampleImage();
    for (const Fault& f : faults) {
        StartPanel(image);
        OtherModel();
        const QStringList model = ModelText();
        line->written.clear();
        requests = 0;
        // Every reply from the fifth on is spoiled, so page 4 never gets through.
        fault = [spoil = f.spoil](int n, std::vector<PeerChunk>& reply) {
            if (n >= 5)
                spoil(reply);
        };
        Click("Load_ButtA");
        ASSERT_TRUE(RunJob()) << f.what;
        // 4 good pages, then 11 tries at page 4: the first try and ten repeats. The job then gives
        // up.
        EXPECT_EQ(Sent(), 4u + 11u) << f.what;
        EXPECT_EQ(Log(), (QStringList{readLine, noAnswer})) << f.what;
        EXPECT_EQ(ModelText(), model) << f.what;
        EXPECT_EQ(Status(2), deviceText) << f.what;
        EXPECT_FALSE(form->ComPort1.Connected()) << f.what;
    }
}

// Answers that come late now and then, as on a slow converter or a busy bus: every page is the
// page asked for, both ways.
TEST_F(TransferTest, LateRepliesAreNeverTakenForTheNextPage)
{
    const sim::Bytes image = SampleImage();
    StartPanel(image);
    OtherModel();
    // A fixed seed makes the pattern repeatable, with about one reply in five made late.
    std::mt19937 rng(68);
    fault = [&rng](int, std::vector<PeerChunk>& reply) {
        if (rng() % 5 == 0)
            Late(reply);
    };
    Click("Load_ButtA");
    // Each late reply costs a time-out and a repeat, hence the five-minute limit.
    ASSERT_TRUE(clock.AdvanceUntil([] { return SeqState == 0; }, 300000, 5));
    EXPECT_EQ(Log(), (QStringList{readLine, ok}));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), ConfigImage.begin()));
    EXPECT_EQ(ModelText(), sampleModel);

    // A blank panel receives the configuration just read.
    StartPanel({});
    Click("Save_ButtA");
    ASSERT_TRUE(clock.AdvanceUntil([] { return SeqState == 0; }, 300000, 5));
    EXPECT_EQ(Log(), (QStringList{writeLine, ok}));
    // 13056 bytes is 68 pages of 192 bytes.
    EXPECT_TRUE(std::equal(ConfigImage.begin(), ConfigImage.begin() + 13056, simPanel->ConfigMemory().begin()));
    EXPECT_EQ(simPanel->ConfigCommits(), 1);
}

// The image's CRC catches a page answered with another page's bytes: the read says so, with no
// "ОК." under it, and asks, once its reply cycle is over, whether the damaged configuration
// replaces the window's (No, the default, keeps the window's model and image byte for byte). The
// last page itself was taken: no error is counted and no page asked again.
TEST_F(TransferTest, ReadWithAWrongCrcAsksBeforeTakingTheConfiguration)
{
    const sim::Bytes image = SampleImage();
    const QString question = QStringLiteral("Конфигурация пульта не прошла проверку: её контрольная сумма не "
                                            "совпадает с данными, конфигурация может быть повреждена.\n"
                                            "Заменить ею конфигурацию в окне?");
    bool cycleOver = false;
    // Records each question asked. Also notes whether, at that moment, no request was pending and
    // the receive timer was off. Then answers with answerYes.
    MessageBoxSeam::AnswerHook = [&](const QString& text) {
        questions.push_back(text);
        cycleOver = PendingReq == 0 && !form->Timer_Rx.Enabled();
        return answerYes;
    };
    for (const bool yes : {false, true}) {
        StartPanel(image);
        requests = 0;
        OtherModel();
        ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
        const QStringList model = ModelText();
        const QByteArray windowImage = ImageBytes();
        questions.clear();
        answerYes = yes;
        // Page 3 answered with page 0's bytes.
        fault = [&image](int n, std::vector<PeerChunk>& reply) {
            if (n != 2)
                return;
            Bytes bytes = reply.front().bytes;
            // Puts the first 192 bytes of the image after the 3-byte header. Drops the old CRC and
            // computes a new one, so the frame passes its own check and only the image's CRC can
            // catch the mix-up.
            std::copy_n(image.begin(), 192, bytes.begin() + 3);
            bytes.resize(bytes.size() - 2);
            reply = {{reply.front().delayMs, WithCrc(bytes)}};
        };
        Click("Load_ButtA");
        ASSERT_TRUE(RunJob()) << yes;
        // Gives the question time to be asked after the job has ended.
        Advance(100);
        ASSERT_EQ(questions, QStringList{question}) << yes;
        EXPECT_TRUE(cycleOver) << yes;
        // 68 requests: the spoiled page passed its frame check, so no page was asked for again.
        EXPECT_EQ(requests, 68) << yes;
        EXPECT_EQ(Status(2), deviceText) << yes;
        const QStringList crcLines{readLine + QStringLiteral("  ошибка CRC.")};
        if (yes) {
            EXPECT_EQ(Log(), crcLines);
            EXPECT_NE(ModelText(), model);
            EXPECT_TRUE(ImageCrcMatches(ConfigImage)) << "built again from what was read";
        } else {
            EXPECT_EQ(Log(),
                      crcLines + QStringList{QStringLiteral("   : ОТМЕНЕНО: НЕВЕРНАЯ CRC КОНФИГУРАЦИИ ПУЛЬТА.")});
            EXPECT_EQ(ModelText(), model);
            EXPECT_EQ(ImageBytes(), windowImage);
        }
    }
}

TEST_F(TransferTest, ReadThatCannotBeTakenKeepsTheModel)
{
    const sim::Bytes sample = SampleImage();
    struct Case {
        const char* what;
        sim::Bytes memory;
        QString line;
    };
    // Sets the byte that the read takes as the node count to 40, above the 32 it accepts.
    sim::Bytes tooMany = sample;
    tooMany[9698] = 40;
    const Case cases[] = {
        {"blank memory", sim::Bytes(45952, 0xFF),
         QStringLiteral("   : ОШИБКА -> конфигурация пуста (память не записана).")},
        {"40 nodes", tooMany,
         QStringLiteral("   : ОШИБКА -> приборов в конфигурации 40, больше 32: конфигурация не принята.")},
    };
    for (const Case& c : cases) {
        StartPanel(c.memory);
        OtherModel();
        const QStringList model = ModelText();
        Click("Load_ButtA");
        ASSERT_TRUE(RunJob()) << c.what;
        const QStringList log = Log();
        ASSERT_EQ(log.size(), 2) << c.what;
        // The first log line may carry text after the read line.
        EXPECT_TRUE(log[0].startsWith(readLine)) << c.what;
        EXPECT_EQ(log[1], c.line) << c.what;
        EXPECT_EQ(ModelText(), model) << c.what;
    }
}

TEST_F(TransferTest, WriteSendsAllPagesAndTheClosingCommand)
{
    SampleConfiguration();
    Click("Save_ButtA");
    // Inside the window, SeqState 2 is the write job.
    EXPECT_EQ(SeqState, 2);
    EXPECT_EQ(form->TeMemo2->Lines(), QStringList{writeLine});
    EXPECT_EQ(form->TeProgressBar1->maximum(), 202);
    ASSERT_TRUE(RunJob());

    // 68 page writes plus the closing command.
    ASSERT_EQ(Sent(), 69u);
    for (std::size_t i = 0; i < 68; ++i) {
        const Bytes& f = line->written[i];
        // Each frame is 201 bytes: a 7-byte header, 192 data bytes and a 2-byte CRC.
        ASSERT_EQ(f.size(), 201u);
        EXPECT_EQ(f[1], 0x10);
        EXPECT_EQ(RegisterOf(f), 0x0F00 + 3 * i);
        EXPECT_EQ(f[4] << 8 | f[5], 1);
        EXPECT_EQ(f[6], 192);
        // Bytes 7 to 198 are page i of the image.
        EXPECT_TRUE(std::equal(f.begin() + 7, f.begin() + 199, ConfigImage.begin() + 192 * i));
    }
    // The closing command is function 0x06 to register 0xFFFF with value 0, sent to address 0xF7
    // (247, as in deviceText).
    EXPECT_EQ(line->written[68], WithCrc({0xF7, 0x06, 0xFF, 0xFF, 0x00, 0x00}));
    EXPECT_EQ(Log(), (QStringList{writeLine, ok}));
    const sim::Bytes& memory = simPanel->ConfigMemory();
    EXPECT_TRUE(std::equal(ConfigImage.begin(), ConfigImage.begin() + 13056, memory.begin()));
    EXPECT_EQ(simPanel->ConfigCommits(), 1);
    EXPECT_TRUE(form->TeMemo2->isHidden());
    EXPECT_EQ(Status(2), deviceText);
}

TEST_F(TransferTest, ClosingDuringTheWriteAsksAndNoLetsTheWholeConfigurationReachThePanel)
{
    SampleConfiguration();
    form->show();
    Click("Save_ButtA");
    // Waits until the write is well under way before trying to close.
    ASSERT_TRUE(clock.AdvanceUntil([] { return StepIndex >= 3 * 56; }, 60000, 5));
    answerYes = false;
    // While the write runs, closing asks first. The answer No keeps the window open and lets the
    // write go on.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(questions.size(), 1u);
    ASSERT_TRUE(RunJob());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Sent(), 69u);
    EXPECT_TRUE(std::equal(ConfigImage.begin(), ConfigImage.begin() + 13056, simPanel->ConfigMemory().begin()));
    EXPECT_EQ(simPanel->ConfigCommits(), 1);
    EXPECT_TRUE(form->close()) << "the write over: nothing more to ask";
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(TransferTest, WriteRepeatsAPageAfterOneFault)
{
    SampleConfiguration();
    for (const Fault& f : faults) {
        StartPanelSpoiling({}, 5, f.spoil);
        Click("Save_ButtA");
        ASSERT_TRUE(clock.AdvanceUntil([this] { return requests == 6; }, 5000)) << f.what;
        EXPECT_EQ(Status(2), QStringLiteral("ЗАПИСЬ КОНФИГА : ОШИБКИ -> 01")) << f.what;
        ASSERT_TRUE(RunJob()) << f.what;
        // 70 frames: 68 pages, one repeat and the closing command.
        EXPECT_EQ(Sent(), 70u) << f.what;
        EXPECT_EQ(Log(), (QStringList{writeLine, ok})) << f.what;
        EXPECT_TRUE(std::equal(ConfigImage.begin(), ConfigImage.begin() + 13056, simPanel->ConfigMemory().begin()))
            << f.what;
    }
}

TEST_F(TransferTest, WriteGivesUpAtTheEleventhErrorInARow)
{
    SampleConfiguration();
    for (const Fault& f : faults) {
        StartPanel({});
        line->written.clear();
        requests = 0;
        fault = [spoil = f.spoil](int n, std::vector<PeerChunk>& reply) {
            if (n >= 5)
                spoil(reply);
        };
        Click("Save_ButtA");
        ASSERT_TRUE(RunJob()) << f.what;
        EXPECT_EQ(Sent(), 4u + 11u) << f.what;
        EXPECT_EQ(Log(), (QStringList{writeLine, noAnswer})) << f.what;
        // No commit, because the closing command is never sent.
        EXPECT_EQ(simPanel->ConfigCommits(), 0) << f.what;
        EXPECT_FALSE(form->ComPort1.Connected()) << f.what;
    }
}

// An echo counts only for the page it repeats.
TEST_F(TransferTest, WriteTakesAnEchoOnlyForItsOwnPage)
{
    SampleConfiguration();
    fault = [](int n, std::vector<PeerChunk>& reply) {
        if (n == 3)
            reply.front().bytes = WithCrc({0xF7, 0x10, 0x0F, 0x03, 0x00, 0x01}); // page 1's echo again
    };
    Click("Save_ButtA");
    ASSERT_TRUE(RunJob());
    EXPECT_EQ(Sent(), 70u) << "page 2 is sent again";
    EXPECT_EQ(RegisterOf(line->written[3]), RegisterOf(line->written[2]));
    EXPECT_EQ(Log(), (QStringList{writeLine, ok}));
    EXPECT_TRUE(std::equal(ConfigImage.begin(), ConfigImage.begin() + 13056, simPanel->ConfigMemory().begin()));
}

TEST_F(TransferTest, RefusedBuildSendsNothing)
{
    struct Case {
        const char* what;
        void (*spoil)();
        QString line;
    };
    const Case cases[] = {
        {"duplicate number", [] { Data::Nodes[0].Zones[0].CondNum = 1300; },
         QStringLiteral("   : ОШИБКА -> в разделе \"УСЛ. № ЗОНЫ\" имеются дублирующиеся записи.")},
        {"too many frames",
         [] {
             // Fifteen more copies of a rule push the automation past 32 commands.
             for (int i = 0; i < 15; ++i)
                 Rule(0, 2, 16, 3);
         },
         QStringLiteral("   : ОШИБКА -> для автоматики нужно больше 32 команд; удалите часть правил.")},
    };
    for (const Case& c : cases) {
        ClearModel();
        SampleConfiguration();
        c.spoil();
        Click("Save_ButtA");
        // The build is refused before any job starts, and the message is shown in red.
        EXPECT_EQ(SeqState, 0) << c.what;
        EXPECT_TRUE(form->TeMemo1->isHidden()) << c.what;
        EXPECT_FALSE(form->TeMemo2->isHidden()) << c.what;
        EXPECT_EQ(form->TeMemo2->Lines(), QStringList{c.line}) << c.what;
        EXPECT_EQ(form->TeMemo2->Color(), QColor(255, 0, 0)) << c.what;
        Advance(1000);
        // After a second, nothing at all has gone out.
        EXPECT_EQ(Sent(), 0u) << c.what;
    }
}

TEST_F(TransferTest, CommandsDoNothingWhileAJobRuns)
{
    int dialogs = 0;
    // Counts file dialogs. None may open while a job runs.
    FileDialogSeam::AnswerHook = [&dialogs](const FileDialog&) {
        ++dialogs;
        return QString();
    };
    // Any nonzero SeqState counts as a running job, and all four commands must then leave it
    // unchanged.
    for (std::uint8_t state : {1, 2, 3, 6, 16, 254}) {
        SeqState = state;
        for (const char* button : {"Load_ButtA", "Load_ButtB", "Save_ButtA", "Save_ButtB"})
            Click(button);
        EXPECT_EQ(SeqState, state);
    }
    SeqState = 0;
    Advance(1000);
    EXPECT_EQ(Sent(), 0u);
    EXPECT_EQ(dialogs, 0);
}
