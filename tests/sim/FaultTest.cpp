// Fault injection on the replies (by seed, reproducible) and pacing at the line speed.
#include "Requests.h"
#include "UsbPackets.h"

#include <functional>
#include <gtest/gtest.h>

using namespace simtest;

namespace {

// What one request got: whether a chunk came, its delay and its bytes. Outcomes are compared
// whole, so runs can be matched reply by reply.
struct Outcome {
    bool answered;
    std::int64_t delayUs;
    sim::Bytes bytes;
    bool operator==(const Outcome&) const = default;
};

std::vector<Outcome> Replies(const sim::FaultOptions& faults, int requests = 200)
{
    sim::SimOptions options;
    options.faults = faults;
    sim::PanelSim panel(std::move(options));
    std::vector<Outcome> outcomes;
    for (int i = 0; i < requests; ++i) {
        // Every request is the same read at time 0, so the outcomes differ only by the faults
        // drawn.
        const std::vector<sim::Chunk> chunks = panel.Handle(Read(0, 24), 0);
        outcomes.push_back(chunks.empty() ? Outcome{false, 0, {}} : Outcome{true, chunks[0].delayUs, chunks[0].bytes});
    }
    return outcomes;
}

sim::FaultOptions Everything(std::uint32_t seed)
{
    return sim::FaultOptions{seed, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 4000, {}, {}, {}, 0};
}

sim::FaultOptions Tail(sim::Bytes tail)
{
    sim::FaultOptions faults;
    faults.tail = std::move(tail);
    return faults;
}

TEST(Faults, SameSeedSameFaultsOtherSeedOthers)
{
    const std::vector<Outcome> first = Replies(Everything(7));
    EXPECT_EQ(Replies(Everything(7)), first);
    EXPECT_NE(Replies(Everything(8)), first);
    // A reply counts as faulted when it was dropped or differs from the first reply; at least one
    // such reply is expected.
    const auto faulted =
        std::count_if(first.begin(), first.end(), [&](const Outcome& o) { return o != first[0] || !o.answered; });
    EXPECT_GT(faulted, 0);
}

TEST(Faults, OneProbabilityDoesNotMoveTheOthersDraws)
{
    sim::FaultOptions delayOnly;
    delayOnly.delay = 0.5;
    sim::FaultOptions delayAndDrop = delayOnly;
    delayAndDrop.drop = 0.5;
    const std::vector<Outcome> a = Replies(delayOnly);
    const std::vector<Outcome> b = Replies(delayAndDrop);
    int compared = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only replies the second run answered are compared. Adding a drop rate must not shift any
        // reply's drawn delay.
        if (b[i].answered) {
            EXPECT_EQ(a[i].delayUs, b[i].delayUs) << i;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

struct FaultCase {
    const char* name;
    sim::FaultOptions faults;
    std::function<void(const std::optional<sim::Chunk>&, const sim::Bytes& plain)> check;
};

// Makes one fault certain and sets the delay to 500 ms, so the delay case expects 500'000 µs.
sim::FaultOptions Only(double sim::FaultOptions::*which)
{
    sim::FaultOptions faults;
    faults.*which = 1.0;
    faults.delayMs = 500;
    return faults;
}

const FaultCase kFaultCases[] = {
    {"drop", Only(&sim::FaultOptions::drop), [](const auto& chunk, const auto&) { EXPECT_FALSE(chunk); }},
    {"bad_crc", Only(&sim::FaultOptions::badCrc),
     [](const auto& chunk, const auto& plain) {
         ASSERT_TRUE(chunk);
         EXPECT_EQ(chunk->bytes.size(), plain.size());
         EXPECT_FALSE(sim::CrcMatches(chunk->bytes));
         // All bytes but the last match the plain reply, so only the final check byte was altered.
         EXPECT_TRUE(std::equal(plain.begin(), plain.end() - 1, chunk->bytes.begin()));
     }},
    {"truncate", Only(&sim::FaultOptions::truncate),
     [](const auto& chunk, const auto& plain) {
         ASSERT_TRUE(chunk);
         EXPECT_GE(chunk->bytes.size(), 1u);
         EXPECT_LT(chunk->bytes.size(), plain.size());
         // A truncated reply is a non-empty strict prefix of the plain reply.
         EXPECT_TRUE(std::equal(chunk->bytes.begin(), chunk->bytes.end(), plain.begin()));
     }},
    {"delay", Only(&sim::FaultOptions::delay),
     [](const auto& chunk, const auto& plain) {
         ASSERT_TRUE(chunk);
         EXPECT_EQ(chunk->delayUs, 500'000);
         EXPECT_EQ(chunk->bytes, plain);
     }},
    {"exception", Only(&sim::FaultOptions::exception),
     [](const auto& chunk, const auto&) {
         ASSERT_TRUE(chunk);
         // An exception reply replaces the data: address 247, function 0x03, device failure.
         EXPECT_EQ(chunk->bytes, sim::ExceptionReply(247, 0x03, sim::Exception::DeviceFailure));
     }},
    {"foreign", Only(&sim::FaultOptions::foreign),
     [](const auto& chunk, const auto& plain) {
         ASSERT_TRUE(chunk);
         EXPECT_EQ(chunk->bytes.size(), plain.size());
         EXPECT_EQ(chunk->bytes[0], 1) << "the address after 247";
         EXPECT_TRUE(sim::CrcMatches(chunk->bytes));
         // Only the address changes, and the CRC is recomputed, so the frame still passes its
         // check.
         EXPECT_TRUE(std::equal(plain.begin() + 1, plain.end() - 2, chunk->bytes.begin() + 1));
     }},
    {"tail", Tail({0x00, 0xF8}),
     [](const auto& chunk, const auto& plain) {
         ASSERT_TRUE(chunk);
         sim::Bytes expected = plain;
         expected.insert(expected.end(), {0x00, 0xF8});
         EXPECT_EQ(chunk->bytes, expected);
     }},
};

class EachFault : public testing::TestWithParam<FaultCase> {};

TEST_P(EachFault, ChangesTheReplyAsNamed)
{
    sim::SimOptions options;
    options.faults = GetParam().faults;
    sim::PanelSim faulty(std::move(options));
    sim::PanelSim plain(sim::SimOptions{});
    const std::vector<sim::Chunk> chunks = faulty.Handle(Read(0, 24), 0);
    ASSERT_LE(chunks.size(), 1u);
    // No chunk becomes nullopt, so the drop case can see that nothing came.
    GetParam().check(chunks.empty() ? std::nullopt : std::optional(chunks[0]), *Ask(plain, Read(0, 24)));
}

INSTANTIATE_TEST_SUITE_P(Faults, EachFault, testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A reply sent twice reaches the line twice, in turn: its copy follows it at once or goes out just
// ahead of the next reply, so that each chunk ends with its own request's reply and never holds a
// copy alone. Stray bytes of the line's follow each copy.
TEST(Faults, ADuplicatedReplyComesTwiceWithinOneReplysTime)
{
    // Runs without and with a one-byte tail, because the tail must follow each copy.
    for (const sim::Bytes& tail : {sim::Bytes{}, sim::Bytes{0xF8}}) {
        sim::SimOptions options;
        options.faults = Tail(tail);
        options.faults.duplicate = 1.0;
        sim::PanelSim panel(std::move(options));
        sim::PanelSim plain(sim::SimOptions{});
        sim::Bytes sent;
        sim::Bytes twice;
        sim::Bytes last;
        int atOnce = 0;
        int ahead = 0;
        for (std::uint16_t n = 1; n <= 20; ++n) { // replies of other lengths: each tells which it is
            const std::vector<sim::Chunk> chunks = panel.Handle(Read(0, n), 0);
            ASSERT_EQ(chunks.size(), 1u);
            const sim::Bytes& bytes = chunks[0].bytes;
            sim::Bytes reply = *Ask(plain, Read(0, n));
            reply.insert(reply.end(), tail.begin(), tail.end());
            ASSERT_GE(bytes.size(), reply.size());
            // Each chunk must end with its own request's reply plus the tail.
            EXPECT_TRUE(
                std::equal(reply.begin(), reply.end(), bytes.end() - static_cast<std::ptrdiff_t>(reply.size())));
            // A chunk of exactly two copies holds the copy straight after its reply.
            atOnce += bytes.size() == 2 * reply.size() && std::equal(reply.begin(), reply.end(), bytes.begin());
            // Otherwise, the previous reply's copy leads the chunk.
            ahead += !last.empty() && std::equal(last.begin(), last.end(), bytes.begin());
            sent.insert(sent.end(), bytes.begin(), bytes.end());
            twice.insert(twice.end(), reply.begin(), reply.end());
            twice.insert(twice.end(), reply.begin(), reply.end());
            last = reply;
        }
        if (sent.size() < twice.size()) // the last reply's copy waits for a reply to go ahead of
            sent.insert(sent.end(), last.begin(), last.end());
        // All chunks together, in order, must be each reply twice.
        EXPECT_EQ(sent, twice);
        EXPECT_GT(atOnce, 0);
        EXPECT_GT(ahead, 0);
    }
}

// The boot loader's acknowledgement is no MODBUS reply: no exception stands in for it, it
// carries no address to change, and it is not sent twice.
TEST(Faults, BootLoaderAcknowledgementsKeepTheirBytes)
{
    // With exception, foreign address or duplicate made certain, the end frame's acknowledgement
    // still comes back unchanged.
    for (double sim::FaultOptions::*fault :
         {&sim::FaultOptions::exception, &sim::FaultOptions::foreign, &sim::FaultOptions::duplicate}) {
        sim::SimOptions options;
        options.boot = true;
        options.faults.*fault = 1.0;
        sim::PanelSim panel(std::move(options));
        EXPECT_EQ(Ask(panel, {0, 0, 0, 0, 0, 0, 0x00, 0x1B}), (sim::Bytes{0x07, 0xA5}));
    }
}

// The line's stray bytes follow every reply, the boot loader's acknowledgement among them.
TEST(Faults, StrayBytesFollowTheBootLoadersAcknowledgementToo)
{
    sim::SimOptions options;
    options.boot = true;
    options.faults = Tail({0x00});
    sim::PanelSim panel(std::move(options));
    EXPECT_EQ(Ask(panel, {0, 0, 0, 0, 0, 0, 0x00, 0x1B}), (sim::Bytes{0x07, 0xA5, 0x00}));
}

TEST(Faults, SetFaultsStartsTheirDrawsAfresh)
{
    sim::PanelSim panel(sim::SimOptions{});
    // After the first SetFaults every reply is dropped; going back to default faults answers
    // again.
    panel.SetFaults(Only(&sim::FaultOptions::drop));
    EXPECT_FALSE(Ask(panel, Read(0, 1)));
    panel.SetFaults(sim::FaultOptions{});
    EXPECT_TRUE(Ask(panel, Read(0, 1)));
}

TEST(Faults, ListedRepliesAreDroppedBesideTheDrawnOnes)
{
    sim::FaultOptions faults;
    // Ranges are inclusive and counted from 1. Replies 2 and 4 to 6 are dropped, which are indices
    // 1, 3, 4 and 5.
    faults.dropReplies = {{2, 2}, {4, 6}};
    const std::vector<Outcome> listed = Replies(faults, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(listed[i].answered, i != 1 && (i < 3 || i > 5)) << "reply " << i + 1;

    sim::FaultOptions drawn = Everything(7);
    const std::vector<Outcome> before = Replies(drawn);
    // Dropping reply 3 by the list leaves every other outcome as the seed drew it.
    drawn.dropReplies = {{3, 3}};
    std::vector<Outcome> after = Replies(drawn);
    EXPECT_FALSE(after[2].answered);
    after[2] = before[2];
    EXPECT_EQ(after, before) << "the draws go on as they were";
}

// A late answer ahead of a listed reply: the reply sent before goes out again, and the reply is
// split right after its address, its rest a converter's latency later. With a converter, every
// other copy the duplicate fault sends ahead splits its reply so too.
TEST(Faults, ALateAnswerAheadOfAReplySplitsItAfterItsAddress)
{
    struct Case {
        const char* name;
        sim::FaultOptions faults;
        std::int64_t gapUs; // from the address to the rest
    };
    sim::FaultOptions listed;
    // Replies 2 and 3 get a late answer ahead of them. Each comes as the previous reply plus the
    // new reply's address, then the rest of the new reply.
    listed.lateAnswers = {{2, 3}};
    sim::FaultOptions listedWithPackets = listed;
    listedWithPackets.packetMs = 10;
    sim::FaultOptions copies;
    copies.duplicate = 1.0;
    copies.packetMs = 8;
    // Without a converter the rest follows 16 ms later; with 10 ms packets it follows 10 ms later.
    const Case cases[] = {
        {"listed", listed, 16'000},
        {"listed, through a converter", listedWithPackets, 10'000},
    };
    for (const Case& c : cases) {
        sim::SimOptions options;
        options.faults = c.faults;
        sim::PanelSim panel(std::move(options));
        sim::PanelSim plain(sim::SimOptions{});
        sim::Bytes before = *Ask(plain, Read(0, 1));
        // The first reply has no earlier reply to repeat, so it comes as one chunk.
        EXPECT_EQ(panel.Handle(Read(0, 1), 0).size(), 1u) << c.name << ": nothing ahead of the first";
        for (std::uint16_t n = 2; n <= 3; ++n) { // the listed replies
            const sim::Bytes reply = *Ask(plain, Read(0, n));
            const std::vector<sim::Chunk> chunks = panel.Handle(Read(0, n), 0);
            ASSERT_EQ(chunks.size(), 2u) << c.name << " " << n;
            sim::Bytes head = before;
            head.push_back(reply[0]);
            EXPECT_EQ(chunks[0].bytes, head) << c.name << " " << n;
            EXPECT_TRUE(chunks[0].packetEnds) << c.name << " " << n;
            EXPECT_EQ(chunks[1].bytes, sim::Bytes(reply.begin() + 1, reply.end())) << c.name << " " << n;
            EXPECT_EQ(chunks[1].delayUs, c.gapUs) << c.name << " " << n;
            // The next listed reply repeats this one.
            before = reply;
        }
        // The fourth request is past the list, so it comes whole.
        EXPECT_EQ(panel.Handle(Read(0, 9), 0).size(), 1u) << c.name << ": past the list";
    }

    sim::SimOptions options;
    options.faults = copies;
    sim::PanelSim panel(std::move(options));
    int ahead = 0;
    int split = 0;
    // With duplicates certain and 8 ms packets, a chunk whose byte count is not 2n starts with
    // another read's reply. Half of those leading copies are split, their rest following 8 ms
    // later.
    for (std::uint16_t n = 1; n <= 32; ++n) { // replies of other lengths: each tells which it is
        const std::vector<sim::Chunk> chunks = panel.Handle(Read(0, n), 0);
        const sim::Bytes& first = chunks.front().bytes;
        ahead += first[2] != 2 * n; // its first frame answers another read
        if (chunks.size() == 2) {
            ++split;
            EXPECT_EQ(chunks[1].delayUs, 8'000);
        }
    }
    EXPECT_GT(ahead, 2);
    EXPECT_EQ(split, ahead / 2);
}

// The converter's packets: full ones at once, the rest when the latency timer runs out; the timer
// ticks on from the last packet while nothing comes, so a packet may end anywhere in a frame.
TEST(UsbPackets, HandsBytesOverWhenAPacketIsFullOrItsTimerRunsOut)
{
    using Packet = sim::UsbPackets::Packet;
    struct Arrival {
        std::size_t bytes;
        std::int64_t atUs;
        bool timerEnds = false;
    };
    struct Case {
        const char* name;
        std::vector<Arrival> arrivals;
        std::vector<std::pair<std::int64_t, std::size_t>> packets; // when, how many bytes
    };
    // 130 bytes at 3 ms give two full 62-byte packets at once and the last 6 at 19 ms, one latency
    // after the last packet. 2 bytes at 40 ms wait for the tick at 48 ms.
    const Case cases[] = {
        {"a short frame at the first tick", {{7, 3'000}}, {{16'000, 7}}},
        {"a long frame: full packets at once", {{130, 3'000}}, {{3'000, 62}, {3'000, 62}, {19'000, 6}}},
        {"a frame across a tick", {{4, 14'000}, {3, 17'000}}, {{16'000, 4}, {32'000, 3}}},
        {"a byte at a time, the last as the timer ticks", {{1, 14'000}, {1, 15'000}, {1, 16'000}}, {{16'000, 3}}},
        {"the timer ticks on while nothing comes", {{2, 40'000}}, {{48'000, 2}}},
        {"the timer runs out after the address, the rest a latency later",
         {{9, 3'000, true}, {6, 19'000}},
         {{3'000, 9}, {19'000, 6}}},
    };
    for (const Case& c : cases) {
        // A 16 ms latency timer that ticks from 0 and restarts from each packet handed over.
        sim::UsbPackets usb(16'000);
        std::vector<Packet> packets;
        std::uint8_t next = 0;
        // Bytes are numbered in order across arrivals, so the final check sees each byte once and
        // in order.
        for (const Arrival& a : c.arrivals) {
            sim::Bytes bytes(a.bytes);
            for (std::uint8_t& b : bytes)
                b = next++;
            // When timerEnds is set, the timer runs out at the arrival and what it holds is handed
            // over at once.
            for (Packet& p : usb.Take(bytes, a.atUs, a.timerEnds))
                packets.push_back(std::move(p));
        }
        // Drains what is left, one deadline at a time.
        while (const std::optional<std::int64_t> due = usb.Deadline())
            packets.push_back(*usb.Flush(*due));
        std::vector<std::pair<std::int64_t, std::size_t>> got;
        sim::Bytes all;
        for (const Packet& p : packets) {
            got.emplace_back(p.atUs, p.bytes.size());
            all.insert(all.end(), p.bytes.begin(), p.bytes.end());
        }
        EXPECT_EQ(got, c.packets) << c.name;
        for (std::size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(all[i], static_cast<std::uint8_t>(i)) << c.name << ": every byte once, in turn";
    }
}

struct PaceCase {
    std::uint16_t registers;
    int baud;
    std::int64_t delayUs; // the reply's last byte, at 10 bits a byte, rounded up
};

class Pacing : public testing::TestWithParam<PaceCase> {};

TEST_P(Pacing, ReplyArrivesWhenItsLastByteWould)
{
    sim::PanelSim panel(sim::SimOptions{});
    // The third argument is the line speed the reply is paced at.
    const std::vector<sim::Chunk> chunks = panel.Handle(Read(0x0F00, GetParam().registers), 0, GetParam().baud);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].delayUs, GetParam().delayUs);
}

// 96 registers give a 197-byte reply: 1970 bits at 57600 baud is 34201.4 µs, rounded up to 34202.
// 24 registers at 9600 baud give 53 bytes, 55208.3 µs, so 55209. A baud of 0 adds no delay.
INSTANTIATE_TEST_SUITE_P(Faults, Pacing,
                         testing::Values(PaceCase{96, 57600, 34202}, PaceCase{24, 9600, 55209},
                                         PaceCase{1, 115200, 608}, PaceCase{96, 0, 0}));

} // namespace
