#include "EngineFixture.h"
#include "FileDialogSeam.h"
#include "Jobs.h"
#include "Net.h"
#include "PanelSimPeer.h"

#include <QTemporaryDir>

#include <random>

using namespace Data;

class ReplyCycleTest : public EngineTest {
protected:
    // A function 03 reply of n registers 0, 1, 2 ... from the panel at 247.
    static Bytes ReadReply(int n)
    {
        Bytes r{0xF7, 0x03, static_cast<std::uint8_t>(2 * n)};
        for (int i = 0; i < n; ++i) {
            r.push_back(0);
            r.push_back(static_cast<std::uint8_t>(i));
        }
        return WithCrc(r);
    }
    void ReadParams()
    {
        SendReadRegisters(0, 24, form->TeMemo1);
        PendingReq = 3;
        ParamSync = 1;
    }
    int handled = 0;
};

TEST_F(ReplyCycleTest, GoodReplyIsLoggedDispatchedAndConfirmed)
{
    Dispatch::Replace(0x03, 3, [this] {
        ++handled;
        form->TeMemo1->Add(QStringLiteral("handler"));
        return Verdict::Taken;
    });
    panel.AlwaysReply(ReadReply(24));
    ReadParams();
    Advance(100);
    EXPECT_EQ(handled, 1);
    const QStringList log = Log();
    ASSERT_EQ(log.size(), 5);
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("RX : F7 03 30 00 00 00 01 ")));
    EXPECT_EQ(log[1].size(), 5 + 38 * 3);
    EXPECT_EQ(log[2].size(), 5 + 15 * 3);
    EXPECT_TRUE(log[2].startsWith(QStringLiteral("     ")));
    EXPECT_EQ(log[3], QStringLiteral("handler"));
    EXPECT_EQ(log[4], QStringLiteral("   : ОК."));
    EXPECT_EQ(form->TeMemo1->Color(), LogColors::Reply);
    EXPECT_EQ(PendingReq, 0);
    EXPECT_EQ(ParamSync, 0);
    EXPECT_FALSE(form->ComPort1.Connected());
}

TEST_F(ReplyCycleTest, OutcomesOutsideAJob)
{
    struct Case {
        const char* name;
        std::vector<PeerChunk> reply;
        QStringList tail; // the log after the request line
        bool held;        // not the answer: the line must fall quiet before the next request
    };
    const Bytes exception = WithCrc({0xF7, 0x83, 0x02});
    const Bytes unknown = WithCrc({0xF7, 0x2B, 0x01});
    const Bytes overlong = WithCrc({0xF7, 0x03, 0x30, 0x00, 0x0B}); // says 48 bytes, brings 2
    const Bytes elsewhere = WithCrc({0x05, 0x03, 0x02, 0x00, 0x0B});
    const Bytes echo = WithCrc({0xF7, 0x06, 0x00, 0x00, 0x00, 0x18});
    const auto rx = [](const Bytes& b) {
        QString s = QStringLiteral("RX : ");
        for (std::uint8_t x : b)
            s += ByteToHex(x) + QLatin1Char(' ');
        return s;
    };
    const Case cases[] = {
        {"exception", {{10, exception}}, {rx(exception), "   : ОШИБКА."}, false},
        {"exception, stray bytes behind it",
         {{10, exception}, {0, {0x00, 0xF8}}},
         {rx(exception), "   : ОШИБКА."},
         false},
        {"exception with a bad CRC, stray bytes behind it",
         {{10, {0xF7, 0x83, 0x02, 0x00, 0x00}}, {0, {0x00}}},
         {"RX :", "   : CRC ERROR."},
         true},
        {"exception, the panel's address behind it: the gap already waited",
         {{10, exception}, {0, {0xF7}}},
         {rx(exception), "   : ОШИБКА."},
         false},
        {"exception, its copy behind it",
         {{10, exception}, {0, exception}},
         {rx(exception), "   : ОШИБКА -> за ответом на линии ещё байты."},
         true},
        {"no reply", {}, {"RX :", "   : TIME OUT."}, true},
        {"bad crc", {{10, {0xF7, 0x03, 0x02, 0x00, 0x0B, 0x00, 0x00}}}, {"RX :", "   : CRC ERROR."}, true},
        {"unknown function", {{10, unknown}}, {rx(unknown)}, true},
        {"FF FF", {{10, {0xFF, 0xFF}}}, {rx({0xFF, 0xFF})}, true}, // passes the CRC: no function the panel answers with
        {"byte count beyond the reply", {{10, overlong}}, {rx(overlong), "   : ОШИБКА."}, true},
        {"another address",
         {{10, elsewhere}},
         {rx(elsewhere), "   : ОШИБКА -> ответ с адреса 005 на запрос к адресу 247."},
         true},
        {"another function", {{10, echo}}, {rx(echo), "   : ОШИБКА."}, true},
        {"single byte", {{10, {0xF7}}}, {"RX :", "   : CRC ERROR."}, true},
    };
    Dispatch::Replace(0x03, 3, [this] {
        ++handled;
        return Verdict::Taken;
    });
    for (const Case& c : cases) {
        panel.answer = [&](const Bytes&) { return c.reply; };
        ReadParams();
        ASSERT_TRUE(clock.AdvanceUntil([this] { return !form->Timer_Rx.Enabled(); }, 1000)) << c.name;
        EXPECT_EQ(form->ComPort1.HoldRemainingMs() > 0, c.held) << c.name;
        Advance(1000);
        QStringList log = Log();
        log.removeFirst();
        EXPECT_EQ(log, c.tail) << c.name;
        EXPECT_EQ(form->TeMemo1->Color(), LogColors::Reply) << c.name;
        EXPECT_FALSE(form->ComPort1.Connected()) << c.name;
        EXPECT_EQ(PendingReq, 0) << c.name;
    }
    EXPECT_EQ(handled, 0);
}

// What comes behind a reply on the line, in the chunk that completes its read or just after it.
// Another answer from the panel (a copy of the reply, another answer to the request, or just
// its address and function code so far) tells that the reply was not alone: of two answers in
// one reply's time, as a late one and the request's own give, neither can be told for the
// request's. None is taken: the reply is refused on the line, which is then held quiet; a job's
// step counts it and is asked again, a command is the engineer's to press again, and the clean
// answer to that is taken. Anything else (the stray bytes an RS-485 converter gives as the line
// turns round, another address's head) is dropped, and the reply is taken as if it had come
// alone. The panel's address as the last byte may begin another answer: the reply waits until
// the line says more or has been quiet long enough (a USB converter may hand the rest over a
// latency later), and only then is judged; nothing else makes it wait.
TEST_F(ReplyCycleTest, OnlyAnotherAnswerBehindAReplyRefusesIt)
{
    const QString refusal = QStringLiteral("   : ОШИБКА -> за ответом на линии ещё байты.");
    struct Context {
        const char* name;
        std::function<void(TForm1&)> start;
        std::uint8_t awaited;
        int registers;
        bool counted;
    };
    const Context contexts[] = {
        {"configuration read", [](TForm1& f) { f.Load_ButtAClick(); }, Awaited::ConfigPage, 96, true},
        {"parameter read", [](TForm1& f) { f.QueryA_ButtClick(); }, Awaited::ParamBlock, 24, false},
    };
    // Stale: the same request's answer at another time; Head: another answer's address and
    // function code, the rest of it not come yet.
    // Elsewhere: another address's head. Rest: the reply without its address.
    enum Piece { Reply, Stale, Head, Zero, FF, F8, Address, Elsewhere, Rest };
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::vector<Piece>>> first; // the first answer's chunks: delay, pieces
        bool refused;
        bool waits = false; // taken only once the line has been quiet behind it for the wait
        int spacingMs = 0;  // the chunks after the first come a byte at a time, this far apart
    };
    const Case cases[] = {
        {"alone", {{10, {Reply}}}, false},
        {"its copy at once", {{10, {Reply, Reply}}}, true},
        {"its copy just after", {{10, {Reply}}, {1, {Reply}}}, true},
        {"after an earlier answer", {{10, {Stale}}, {1, {Reply}}}, true},
        {"after an earlier answer, its address alone and the rest 16 ms later",
         {{10, {Stale, Address}}, {16, {Rest}}},
         true},
        {"after an earlier answer, a byte at a time as at 2400 baud", {{10, {Stale}}, {4, {Reply}}}, true, false, 4},
        {"another answer behind it", {{10, {Reply, Stale}}}, true},
        {"another answer's head behind it", {{10, {Reply}}, {1, {Head}}}, true},
        {"its copy behind a stray 00", {{10, {Reply, Zero, Reply}}}, true},
        {"00 in its chunk", {{10, {Reply, Zero}}}, false},
        {"00 just after", {{10, {Reply}}, {1, {Zero}}}, false},
        {"00 00 00 in its chunk", {{10, {Reply, Zero, Zero, Zero}}}, false},
        {"00 00 00 just after", {{10, {Reply}}, {1, {Zero, Zero, Zero}}}, false},
        {"FF in its chunk", {{10, {Reply, FF}}}, false},
        {"FF just after", {{10, {Reply}}, {1, {FF}}}, false},
        {"F8 in its chunk", {{10, {Reply, F8}}}, false},
        {"F8 just after", {{10, {Reply}}, {1, {F8}}}, false},
        {"its address alone in its chunk", {{10, {Reply, Address}}}, false, true},
        {"its address alone just after", {{10, {Reply}}, {1, {Address}}}, false, true},
        {"its address and 00 just after", {{10, {Reply}}, {1, {Address, Zero}}}, false},
        {"another address's head just after", {{10, {Reply}}, {1, {Elsewhere}}}, false},
    };
    for (const Context& x : contexts) {
        const Bytes reply = ReadReply(x.registers);
        Bytes stale(reply.begin(), reply.end() - 2);
        stale[4] ^= 0x40;
        const Bytes bytesOf[] = {reply,  WithCrc(stale), {0xF7, 0x03},
                                 {0x00}, {0xFF},         {0xF8},
                                 {0xF7}, {0x05, 0x03},   Bytes(reply.begin() + 1, reply.end())};
        std::vector<Bytes> taken;
        std::int64_t takenAt = 0;
        Dispatch::Replace(0x03, x.awaited, [&] {
            taken.emplace_back(IoBuf.begin(), IoBuf.begin() + RxCount);
            takenAt = clock.NowMs();
            return Verdict::Taken;
        });
        for (const Case& c : cases) {
            const std::string what = std::string(x.name) + ": " + c.name;
            std::vector<PeerChunk> first;
            for (const auto& [delayMs, pieces] : c.first) {
                Bytes bytes;
                for (Piece piece : pieces)
                    bytes.insert(bytes.end(), bytesOf[piece].begin(), bytesOf[piece].end());
                if (first.empty() || c.spacingMs == 0) {
                    first.push_back({delayMs, bytes});
                    continue;
                }
                for (std::size_t i = 0; i < bytes.size(); ++i)
                    first.push_back({i == 0 ? delayMs : c.spacingMs, {bytes[i]}});
            }
            std::int64_t lastByteAt = 0; // of the first answer
            int answers = 0;
            panel.answer = [&](const Bytes&) {
                if (answers++ > 0)
                    return std::vector<PeerChunk>{{10, reply}};
                lastByteAt = clock.NowMs();
                for (const PeerChunk& chunk : first)
                    lastByteAt += chunk.delayMs;
                return first;
            };
            taken.clear();
            line->written.clear();
            ErrCount = 0;
            x.start(*form);
            ASSERT_TRUE(clock.AdvanceUntil([&] { return !taken.empty() || Log().contains(refusal); }, 1000)) << what;
            if (!c.refused) {
                EXPECT_EQ(taken, std::vector<Bytes>{reply}) << what;
                EXPECT_EQ(Log().last(), QStringLiteral("   : ОК.")) << what;
                EXPECT_FALSE(Log().contains(refusal)) << what;
                EXPECT_EQ(form->ComPort1.HoldRemainingMs(), 0) << what;
                EXPECT_EQ(ErrCount, 0) << what;
                EXPECT_EQ(Sent(), 1u) << what << ": nothing is asked again";
                EXPECT_EQ(takenAt - lastByteAt >= 20, c.waits)
                    << what << ": taken " << takenAt - lastByteAt << " ms after the last byte";
                EXPECT_LE(takenAt - lastByteAt, 20) << what;
            } else {
                EXPECT_TRUE(taken.empty()) << what;
                EXPECT_EQ(Log().last(), refusal) << what;
                EXPECT_FALSE(Log().contains(QStringLiteral("   : ОК."))) << what;
                EXPECT_GT(form->ComPort1.HoldRemainingMs(), 0) << what;
                EXPECT_EQ(ErrCount, x.counted ? 1 : 0) << what;
                if (!x.counted) {
                    Advance(1000);
                    EXPECT_EQ(Sent(), 1u) << what << ": a command is not asked again by itself";
                    x.start(*form);
                }
                ASSERT_TRUE(clock.AdvanceUntil([&] { return !taken.empty(); }, 3000)) << what;
                EXPECT_EQ(taken.front(), reply) << what;
                ASSERT_EQ(Sent(), 2u) << what;
                EXPECT_EQ(line->written[1], line->written[0]) << what;
            }
            form->EndJob();
            Advance(1000);
        }
    }
}

// The wait behind a lone address byte: long enough for a USB converter's latency timer, or for
// three characters where the line is slower still; a line that never falls quiet ends it too.
TEST_F(ReplyCycleTest, ALoneAddressBehindAReplyIsJudgedOnceTheLineHasBeenQuietLongEnough)
{
    struct Case {
        const char* name;
        int baudIndex;
        int repeatMs; // the address comes again this often, for a second; 0: once
        int waitMs;   // from the last byte (repeatMs 0) or the read to the reply taken
    };
    const Case cases[] = {
        {"57600 baud", 7, 0, 20},
        {"2400 baud", 1, 0, 20},
        {"1200 baud: three characters", 0, 0, 25},
        {"the address again and again", 7, 15, 4 * 20},
    };
    std::int64_t takenAt = 0;
    Dispatch::Replace(0x03, 3, [&] {
        takenAt = clock.NowMs();
        return Verdict::Taken;
    });
    const Bytes reply = ReadReply(24);
    for (const Case& c : cases) {
        form->SelectBaud(c.baudIndex);
        std::int64_t readAt = 0;
        panel.answer = [&](const Bytes&) {
            readAt = clock.NowMs() + 10;
            std::vector<PeerChunk> chunks{{10, reply}, {1, {0xF7}}};
            for (int at = c.repeatMs; c.repeatMs > 0 && at < 1000; at += c.repeatMs)
                chunks.push_back({c.repeatMs, {0xF7}});
            return chunks;
        };
        takenAt = 0;
        ReadParams();
        ASSERT_TRUE(clock.AdvanceUntil([&] { return takenAt != 0; }, 1000)) << c.name;
        const std::int64_t from = c.repeatMs == 0 ? readAt + 1 : readAt;
        EXPECT_EQ(takenAt - from, c.waitMs) << c.name;
        EXPECT_EQ(Log().last(), QStringLiteral("   : ОК.")) << c.name;
        Advance(1100);
    }
}

// The port lost while the panel's address behind a reply is waited on: the line can no longer tell
// whether another answer followed, and the reply is not taken.
TEST_F(ReplyCycleTest, APortLostWhileTheAddressBehindAReplyIsWaitedOnRefusesIt)
{
    Dispatch::Replace(0x03, 3, [this] {
        ++handled;
        return Verdict::Taken;
    });
    panel.answer = [](const Bytes&) { return std::vector<PeerChunk>{{10, ReadReply(24)}, {1, {0xF7}}}; };
    ReadParams();
    Advance(10 + 5 + 1); // the reply and the address behind it are in; the wait runs
    ASSERT_TRUE(form->Timer_Rx.Enabled());
    line->Unplug();
    Advance(100);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОШИБКА -> за ответом на линии ещё байты."));
    EXPECT_FALSE(form->Timer_Rx.Enabled());
}

TEST_F(ReplyCycleTest, ShortReplyIsHandledAfterTheGap)
{
    panel.answer = [](const Bytes&) { return std::vector<PeerChunk>{{10, WithCrc({0xF7, 0x83, 0x02})}}; };
    ReadParams();
    Advance(10 + ComPort::ReadGapMs + 4);
    EXPECT_EQ(Log().size(), 2);
    Advance(1);
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОШИБКА."));
}

TEST_F(ReplyCycleTest, TimeOutDoesNotCutAReplyThatHasBegun)
{
    Dispatch::Replace(0x03, 3, [this] {
        ++handled;
        return Verdict::Taken;
    });
    const Bytes reply = ReadReply(24);
    panel.answer = [&](const Bytes&) {
        return std::vector<PeerChunk>{{340, Bytes(reply.begin(), reply.begin() + 20)},
                                      {100, Bytes(reply.begin() + 20, reply.end())}};
    };
    ReadParams();
    Advance(1000);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОК."));
}

TEST_F(ReplyCycleTest, RefusedReplyGetsNoConfirmation)
{
    for (const Verdict verdict : {Verdict::RefusedOnLine, Verdict::RefusedContent}) {
        Dispatch::Replace(0x03, 3, [verdict] { return verdict; });
        panel.AlwaysReply(ReadReply(24));
        ReadParams();
        Advance(1000);
        EXPECT_EQ(Log().last().left(5), QStringLiteral("     ")) << int(verdict);
    }
}

TEST_F(ReplyCycleTest, WritesAreConfirmedByTheResultLineAlone)
{
    panel.answer = [](const Bytes& frame) { return std::vector<PeerChunk>{{10, frame}}; }; // echo
    SendWriteRegister(20, 1, form->TeMemo1);
    PendingReq = 29;
    Advance(100);
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОК."));
    EXPECT_EQ(Log().size(), 3);
}

// Replies are outside input: whatever comes, the engine stays inside its buffer and answers
// with one of its lines.
TEST_F(ReplyCycleTest, ArbitraryRepliesNeverBreakTheCycle)
{
    std::mt19937 rng(7);
    for (std::uint8_t code : {3, 4, 20, 21, 22, 23, 25, 27, 50, 53, 200, 254, 255})
        Dispatch::Replace(0x03, code, [] { return Verdict::Taken; });
    for (int round = 0; round < 400; ++round) {
        Bytes reply(rng() % 300);
        for (auto& b : reply)
            b = static_cast<std::uint8_t>(rng());
        if (round % 3 == 0 && reply.size() >= 4)
            reply = WithCrc(Bytes(reply.begin(), reply.end() - 2));
        panel.answer = [&](const Bytes&) { return std::vector<PeerChunk>{{5, reply}}; };
        SendReadRegisters(0, static_cast<std::uint16_t>(rng() % 130), form->TeMemo1);
        PendingReq = static_cast<std::uint8_t>(rng());
        Advance(1200); // a request held after a refused reply, its reply, its cycle
        EXPECT_LE(RxCount, 255);
        EXPECT_FALSE(form->Timer_Rx.Enabled());
    }
}

// A modal loop inside a handler keeps the window's timers firing: neither the reply cycle nor
// the sequencer runs inside the cycle, so no request goes out while the reply is being handled.
TEST_F(ReplyCycleTest, NothingOfTheEngineRunsInsideAReplyCycle)
{
    SeqState = State::MonitorPoll;
    std::size_t sentInside = 1;
    Dispatch::Replace(0x03, 3, [&] {
        ++handled;
        form->Timer_Programm.SetEnabled(true);
        form->Timer_Rx.SetEnabled(true);
        const std::size_t before = Sent();
        clock.Advance(100);
        sentInside = Sent() - before;
        form->Timer_Rx.SetEnabled(false);
        return Verdict::Taken;
    });
    panel.AlwaysReply(ReadReply(24));
    ReadParams();
    Advance(30);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(sentInside, 0u);
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОК."));
}

// The program's job and dispatch tables are sound as wired; each kind of fault in them is found,
// and a second registration does not replace the first.
TEST_F(ReplyCycleTest, WiringFaultsAreFound)
{
    EXPECT_EQ(Jobs::WiringFaults(), QStringList{});
    Dispatch::Register(0x03, Awaited::ParamBlock, [this] {
        ++handled;
        return Verdict::Taken;
    });
    Jobs::Job stray;
    stray.steps = {{State::MonitorPoll, Awaited::MonitorPoll, false, [] {}}, {99, 98, false, [] {}}};
    Jobs::Register(stray);
    EXPECT_EQ(Jobs::WiringFaults(),
              (QStringList{"job state 18 registered twice", "job state 99 awaits reply code 98, which no handler takes",
                           "reply 03 with code 3 registered twice"}));
    panel.AlwaysReply(ReadReply(24));
    ReadParams();
    Advance(100);
    EXPECT_EQ(handled, 0) << "the first handler is kept";
}

// The simulated panel behind the line, one of whose replies comes from another bus address (a
// good frame with its own CRC, as another device on a shared bus, or a late answer, gives).
class ForeignReplyTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        panel.answer = [this](const Bytes& request) {
            std::vector<PeerChunk> reply = peer->OnFrame(request, line->Baud());
            if (!reply.empty() && ++replies == spoiled) {
                Bytes bytes = reply.front().bytes;
                bytes.resize(bytes.size() - 2);
                bytes[0] = request[0] == 5 ? 6 : 5;
                reply = {{reply.front().delayMs, WithCrc(bytes)}};
                spoiledRequest = Sent() - 1;
                stateAsked = SeqState;
            }
            return reply;
        };
        FileDialogSeam::AnswerHook = [this](const FileDialog&) { return dir.filePath(QStringLiteral("archive.txt")); };
    }
    void TearDown() override
    {
        FileDialogSeam::AnswerHook = nullptr;
        EngineTest::TearDown();
    }
    void StartPanel(sim::SimOptions options)
    {
        simPanel = std::make_unique<sim::PanelSim>(std::move(options));
        peer = std::make_unique<PanelSimPeer>(*simPanel, clock);
    }

    std::unique_ptr<sim::PanelSim> simPanel;
    std::unique_ptr<PanelSimPeer> peer;
    QTemporaryDir dir;
    int replies = 0;
    int spoiled = 0;
    std::size_t spoiledRequest = 0;
    std::uint8_t stateAsked = 0;
};

// A reply from an address other than the one asked is not the answer, in every job and command:
// nothing is taken from it, it says so, a job counts it where it counts errors and asks again (the
// device search its address too, as the panel's own answer may have been hidden), and the next
// request waits until the line has been quiet.
TEST_F(ForeignReplyTest, IsRefusedOnTheLineInEveryJobAndCommand)
{
    struct Case {
        const char* what;
        sim::SimOptions options;
        std::function<void(TForm1&)> start;
        int spoiled;    // the reply that comes from another address
        QString status; // status panel 2 after it
        bool repeated;  // its job asks the same again
    };
    const QString device = QStringLiteral("DEVICE : А = 247; Baud = 57600");
    const auto panelWith = [](int records, std::uint8_t address = 247) {
        sim::SimOptions options;
        options.archiveRecords = records;
        options.address = address;
        return options;
    };
    const auto contrast = [](TForm1& f) {
        f.TeScrollBar1->setSliderDown(true);
        f.TeScrollBar1->setSliderPosition(80);
        f.TeScrollBar1->setSliderDown(false);
    };
    const Case cases[] = {
        {"configuration read", {}, [](TForm1& f) { f.Load_ButtAClick(); }, 2, "ЧТЕНИЕ КОНФИГА : ОШИБКИ -> 01", true},
        {"configuration write", {}, [](TForm1& f) { f.Save_ButtAClick(); }, 2, "ЗАПИСЬ КОНФИГА : ОШИБКИ -> 01", true},
        {"last 15 records", panelWith(40), [](TForm1& f) { f.File_ButtBClick(); }, 2, "ЧТЕНИЕ АРХИВА : ОШИБКИ -> 01",
         true},
        {"archive download", panelWith(40), [](TForm1& f) { f.File_ButtAClick(); }, 2, "ЧТЕНИЕ АРХИВА : ОШИБКИ -> 01",
         true},
        {"monitor", panelWith(12), [](TForm1& f) { f.TeButton2Click(); }, 2, device, true},
        {"record count", panelWith(12), [](TForm1& f) { f.File_ButtCClick(); }, 1, device, false},
        {"parameter read", {}, [](TForm1& f) { f.QueryA_ButtClick(); }, 1, device, false},
        {"parameter write", {}, contrast, 1, device, false},
        {"clock", {}, [](TForm1& f) { f.TimeSet_ButtClick(); }, 1, device, false},
        {"device search", panelWith(0, 5), [](TForm1& f) { f.CustomItem5Click(); }, 1, device, true},
    };
    for (const Case& c : cases) {
        StartPanel(c.options);
        replies = 0;
        spoiled = c.spoiled;
        line->written.clear();
        c.start(*form);
        const auto refused = [this] {
            const QString asked = IntToStrZ(line->written[spoiledRequest][0], 3);
            const QString from = line->written[spoiledRequest][0] == 5 ? QStringLiteral("006") : QStringLiteral("005");
            return Log().contains(
                QStringLiteral("   : ОШИБКА -> ответ с адреса %1 на запрос к адресу %2.").arg(from, asked));
        };
        ASSERT_TRUE(
            clock.AdvanceUntil([&] { return replies >= c.spoiled && !form->Timer_Rx.Enabled() && refused(); }, 5000))
            << c.what;
        EXPECT_FALSE(Log().contains(QStringLiteral("   : ОК."))) << c.what;
        EXPECT_EQ(SeqState, stateAsked) << c.what << ": the step is where it was";
        EXPECT_EQ(Status(2), c.status) << c.what;
        EXPECT_GT(form->ComPort1.HoldRemainingMs(), 0) << c.what << ": the line is held quiet";
        const std::size_t sent = Sent();
        Advance(2000);
        if (c.repeated) {
            ASSERT_GT(Sent(), sent) << c.what;
            EXPECT_EQ(line->written[sent], line->written[spoiledRequest]) << c.what;
        } else if (stateAsked == 0) {
            EXPECT_EQ(Sent(), sent) << c.what << ": nothing more goes out";
        }
        form->EndJob();
        Advance(2000);
    }
}
