#include "ComPort.h"
#include "InProcessLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A peer that answers each frame with the chunks a test has queued.
class QueuedPeer : public LinePeer {
public:
    std::vector<PeerChunk> next;
    std::vector<PeerChunk> OnFrame(const std::vector<std::uint8_t>&, int) override { return next; }
};

QByteArray Frame(int n)
{
    return QByteArray(n, '\x01');
}

} // namespace

class ComPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<InProcessLine>(clock, peer);
        line = backend.get();
        port = std::make_unique<ComPort>(clock, std::move(backend));
        port->SetPort(QStringLiteral("ttyUSB0"));
        port->ReadLength = [this] { return expected; };
        port->OnRxChar = [this](const QByteArray& bytes) {
            reads.push_back(bytes);
            readAt.push_back(clock.NowMs());
        };
    }

    VirtualClock clock;
    QueuedPeer peer;
    InProcessLine* line = nullptr;
    std::unique_ptr<ComPort> port;
    int expected = 8;
    std::vector<QByteArray> reads;
    std::vector<std::int64_t> readAt;
};

TEST_F(ComPortTest, ReadEndsWhenTheExpectedBytesHaveCome)
{
    peer.next = {{10, {1, 2, 3}}, {20, {4, 5, 6, 7, 8, 9, 10}}};
    ASSERT_TRUE(port->Open());
    ASSERT_TRUE(port->Write(Frame(8)));
    clock.Advance(1000);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0], QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8)); // bytes past the reply are dropped
    EXPECT_EQ(readAt[0], 30);
}

TEST_F(ComPortTest, ReadEndsAfterTheGapWithWhatCame)
{
    peer.next = {{10, {1, 2}}, {100, {3}}, {200, {4}}};
    port->Open();
    port->Write(Frame(8));
    clock.Advance(1000);
    ASSERT_EQ(reads.size(), 1u); // the byte after the 150 ms gap belongs to no request
    EXPECT_EQ(reads[0], QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(readAt[0], 110 + ComPort::ReadGapMs);
}

TEST_F(ComPortTest, NothingIsReadWhenNoReplyIsAwaited)
{
    peer.next = {{10, {1, 2, 3, 4, 5, 6, 7, 8}}};
    port->Open();
    port->Write(Frame(8));
    port->AbortAllAsync();
    clock.Advance(500);
    EXPECT_TRUE(reads.empty());
    EXPECT_FALSE(port->Reading());
}

// Like a wire: an answer on its way arrives whatever the master clears meanwhile (here it is taken
// for the newer request, which is why the engine holds the line after a failed reply); it is
// lost only when the port is closed as it arrives.
TEST_F(ComPortTest, BytesOnTheirWayArriveUnlessThePortCloses)
{
    peer.next = {{50, {9, 9, 9, 9, 9, 9, 9, 9}}};
    port->Open();
    port->Write(Frame(8));
    clock.Advance(20);
    peer.next = {{50, {1, 2, 3, 4, 5, 6, 7, 8}}};
    port->Write(Frame(8));
    clock.Advance(500);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].at(0), 9);

    reads.clear();
    peer.next = {{50, {9, 9, 9, 9, 9, 9, 9, 9}}};
    port->Write(Frame(8));
    port->Close();
    clock.Advance(60);
    ASSERT_TRUE(port->Open());
    peer.next = {{50, {1, 2, 3, 4, 5, 6, 7, 8}}};
    port->Write(Frame(8));
    clock.Advance(500);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].at(0), 1);
}

// Bytes behind a completed read are kept for its reader to judge, until the reply is taken
// (AbortAllAsync); they are never part of it.
TEST_F(ComPortTest, BytesBehindACompletedReadAreKeptUntilItsReplyIsTaken)
{
    const std::vector<std::uint8_t> reply{1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* name;
        std::vector<PeerChunk> chunks;
        int takenAtMs; // the reply taken then (AbortAllAsync); 0: not taken
        QByteArray behind;
    };
    const Case cases[] = {
        {"alone", {{10, reply}}, 0, {}},
        {"more in the chunk that completes it", {{10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}}}, 0, {"\x09\x00", 2}},
        {"more after it", {{10, reply}, {2, {9}}, {1, {0xF8}}}, 0, "\x09\xF8"},
        {"a short read ended by the gap, then more", {{10, {1, 2, 3}}, {ComPort::ReadGapMs + 5, {4}}}, 0, "\x04"},
        {"more once it is taken", {{10, reply}, {20, {9}}}, 15, {}},
        {"more than is kept",
         {{10, reply}, {1, std::vector<std::uint8_t>(ComPort::MaxBehind + 9, 7)}},
         0,
         QByteArray(ComPort::MaxBehind, '\x07')},
    };
    for (const Case& c : cases) {
        reads.clear();
        peer.next = c.chunks;
        ASSERT_TRUE(port->Open());
        ASSERT_TRUE(port->Write(Frame(8)));
        if (c.takenAtMs > 0) {
            clock.Advance(c.takenAtMs);
            port->AbortAllAsync();
        }
        clock.Advance(500);
        ASSERT_EQ(reads.size(), 1u) << c.name;
        EXPECT_EQ(reads[0].size(), std::min<qsizetype>(8, c.chunks[0].bytes.size())) << c.name;
        EXPECT_EQ(port->Behind(), c.behind) << c.name;
        port->Close();
        EXPECT_TRUE(port->Behind().isEmpty()) << c.name;
    }
}

TEST_F(ComPortTest, AHeldWriteWaitsForTheLineToBeQuiet)
{
    port->Open();
    port->HoldUntilQuiet(100);
    port->Write(Frame(8));
    EXPECT_TRUE(port->Holding());
    EXPECT_EQ(line->written.size(), 0u);
    clock.Advance(60);
    line->OnBytes(QByteArray("\x07\x07", 2)); // a late answer: dropped, and the quiet starts again
    clock.Advance(99);
    EXPECT_EQ(line->written.size(), 0u);
    clock.Advance(1);
    EXPECT_EQ(line->written.size(), 1u);
    EXPECT_FALSE(port->Holding());
    EXPECT_TRUE(reads.empty());

    // A line that never falls quiet holds a write for a few guard times, not for ever.
    port->HoldUntilQuiet(100);
    port->Write(Frame(8));
    for (int t = 0; t < 10 && line->written.size() == 1; ++t) {
        clock.Advance(50);
        line->OnBytes(QByteArray(1, '\x55'));
    }
    EXPECT_EQ(line->written.size(), 2u);
    EXPECT_EQ(clock.NowMs(), 160 + ComPort::MaxHoldGuards * 100);
}

TEST_F(ComPortTest, OpenIsANoOpWhenOpenAndSpeedChangesApplyAtOnce)
{
    port->SetBaudRate(9600);
    ASSERT_TRUE(port->Open());
    ASSERT_TRUE(port->Open());
    EXPECT_EQ(line->Opens(), 1);
    EXPECT_EQ(line->Baud(), 9600);
    port->SetBaudRate(115200);
    EXPECT_EQ(line->Baud(), 115200);
}

TEST_F(ComPortTest, AnUnpluggedAdapterClosesThePortAndWorksAgainWhenBack)
{
    port->Open();
    line->Unplug();
    EXPECT_FALSE(port->Connected());
    EXPECT_FALSE(port->Open()); // still missing: the next send reports it
    line->openFails = false;    // plugged in again
    EXPECT_TRUE(port->Open());
    EXPECT_TRUE(port->Write(Frame(8)));
}
