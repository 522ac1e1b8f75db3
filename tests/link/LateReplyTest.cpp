// Replies that come after their request's time-out: they are dropped, and the step is asked
// again once the line has been quiet, so a block is only ever taken for the read that asked it.
#include "EngineFixture.h"
#include "Jobs.h"

using namespace Data;

namespace {

constexpr int kBlocks = 5;
constexpr int kRecords = 20;

// An archive block reply: 20 records of 12 bytes, each byte the low byte of its block's register.
Bytes ArchiveBlock(const Bytes& request)
{
    Bytes reply{request[0], 0x03, 12 * kRecords};
    reply.resize(3 + 12 * kRecords, request[3]);
    return WithCrc(reply);
}

} // namespace

class LateReplyTest : public EngineTest {
protected:
    // Reads kBlocks archive blocks from register 8192 on, keeping the first byte of each.
    void ReadBlocks()
    {
        Dispatch::Replace(0x03, Awaited::ArchiveBlock, [this] {
            blocks.push_back(IoBuf[3]);
            ErrCount = 0;
            ArchReg += kRecords;
            if (static_cast<int>(blocks.size()) == kBlocks)
                form->EndJob();
            return Verdict::Taken;
        });
        ArchReg = 8192;
        ArchLeft = kBlocks * kRecords; // a block asks for no more records than are left
        SeqState = State::ArchiveBlock;
        form->Timer_Programm.SetInterval(5);
        form->Timer_Programm.SetEnabled(true);
        ASSERT_TRUE(clock.AdvanceUntil([] { return SeqState == 0; }, 60000));
    }
    std::vector<std::uint8_t> Expected() const
    {
        std::vector<std::uint8_t> expected;
        for (int i = 0; i < kBlocks; ++i)
            expected.push_back(static_cast<std::uint8_t>((8192 + kRecords * i) & 0xFF));
        return expected;
    }
    std::vector<std::uint8_t> blocks;
};

TEST_F(LateReplyTest, ArchiveBlocksAreTakenOnlyForTheReadThatAskedThem)
{
    struct Case {
        const char* what;
        std::function<bool(int request)> late;
    };
    const Case cases[] = {
        {"one late answer", [](int n) { return n == 2; }},
        {"every other answer late", [](int n) { return n % 2 == 0; }},
    };
    for (const Case& c : cases) {
        blocks.clear();
        int requests = 0;
        panel.answer = [&](const Bytes& request) {
            // The read's time-out is 350 ms: a late answer comes while its repeat is awaited, and
            // the repeat's own answer while the next block is.
            const int delay = c.late(++requests) ? 370 : 30;
            return std::vector<PeerChunk>{{delay, ArchiveBlock(request)}};
        };
        ReadBlocks();
        EXPECT_EQ(blocks, Expected()) << c.what;
    }
}

TEST_F(LateReplyTest, APanelThatIsAlwaysLateIsGivenUpNeverMisread)
{
    panel.answer = [](const Bytes& request) { return std::vector<PeerChunk>{{370, ArchiveBlock(request)}}; };
    ReadBlocks();
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОШИБКА -> Нет ответа от пульта."));
}
