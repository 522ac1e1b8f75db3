#include "EngineFixture.h"
#include "Jobs.h"
#include "Net.h"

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
    Dispatch::Register(0x03, 3, [this] {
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
    };
    const Bytes unknown = WithCrc({0xF7, 0x2B, 0x01});
    const Bytes overlong = WithCrc({0xF7, 0x03, 0x30, 0x00, 0x0B}); // says 48 bytes, brings 2
    const auto rx = [](const Bytes& b) {
        QString s = QStringLiteral("RX : ");
        for (std::uint8_t x : b)
            s += ByteToHex(x) + QLatin1Char(' ');
        return s;
    };
    const Case cases[] = {
        {"exception", {{10, {0x01, 0x83, 0x02, 0xC0, 0xF1}}}, {rx({0x01, 0x83, 0x02, 0xC0, 0xF1}), "   : ОШИБКА."}},
        {"no reply", {}, {"RX :", "   : TIME OUT."}},
        {"bad crc", {{10, {0xF7, 0x03, 0x02, 0x00, 0x0B, 0x00, 0x00}}}, {"RX :", "   : CRC ERROR."}},
        {"unknown function", {{10, unknown}}, {rx(unknown)}},
        {"FF FF", {{10, {0xFF, 0xFF}}}, {rx({0xFF, 0xFF})}},
        {"byte count beyond the reply", {{10, overlong}}, {rx(overlong), "   : ОШИБКА."}},
        {"single byte", {{10, {0xF7}}}, {"RX :", "   : CRC ERROR."}},
    };
    Dispatch::Register(0x03, 3, [this] {
        ++handled;
        return Verdict::Taken;
    });
    for (const Case& c : cases) {
        panel.answer = [&](const Bytes&) { return c.reply; };
        ReadParams();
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

TEST_F(ReplyCycleTest, ShortReplyIsHandledAfterTheGap)
{
    panel.answer = [](const Bytes&) { return std::vector<PeerChunk>{{10, {0x01, 0x83, 0x02, 0xC0, 0xF1}}}; };
    ReadParams();
    Advance(10 + ComPort::ReadGapMs + 4);
    EXPECT_EQ(Log().size(), 2);
    Advance(1);
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОШИБКА."));
}

TEST_F(ReplyCycleTest, TimeOutDoesNotCutAReplyThatHasBegun)
{
    Dispatch::Register(0x03, 3, [this] {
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
        Dispatch::Register(0x03, 3, [verdict] { return verdict; });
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
        Dispatch::Register(0x03, code, [] { return Verdict::Taken; });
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
    Dispatch::Register(0x03, 3, [&] {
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
