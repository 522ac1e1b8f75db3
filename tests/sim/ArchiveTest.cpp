// The archive ring, its pointers, and new events arriving at the head.
#include "Requests.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

// One ring setup: the records written before the test, then the count, head and tail registers
// expected.
struct RingCase {
    int prefilled;
    int count;
    std::uint16_t head;
    std::uint16_t tail;
};

class RingWrap : public testing::TestWithParam<RingCase> {};

TEST_P(RingWrap, PointersAndCountFollowTheRecords)
{
    const RingCase& c = GetParam();
    sim::SimOptions options;
    options.archiveRecords = c.prefilled;
    sim::PanelSim panel(std::move(options));

    // Registers 9692 and 9693 hold the head and tail. Word reads the word at byte 3, just after
    // the address, function and byte count.
    const std::optional<sim::Bytes> pointers = Ask(panel, Read(9692, 2));
    ASSERT_TRUE(pointers);
    EXPECT_EQ(sim::Word(*pointers, 3), c.head);
    EXPECT_EQ(sim::Word(*pointers, 5), c.tail);
    const std::optional<sim::Bytes> count = Ask(panel, Read(6, 1));
    ASSERT_TRUE(count);
    EXPECT_EQ(sim::Word(*count, 3), c.count);
    // The newest record sits at the head and is the last one made, index prefilled - 1. It is
    // stamped one minute before the default clock start.
    if (c.prefilled > 0) {
        const std::optional<sim::Bytes> newest = Ask(panel, Read(c.head, 1));
        ASSERT_TRUE(newest);
        const sim::ArchiveRecord expected = sim::EventSource::MakeRecord(
            static_cast<std::uint64_t>(c.prefilled - 1),
            sim::PanelClock::FieldsOf(sim::SimOptions::DefaultClockStart() - std::chrono::minutes(1)));
        EXPECT_EQ(sim::Bytes(newest->begin() + 3, newest->end() - 2), sim::Bytes(expected.begin(), expected.end()));
    }
}

// The ring spans 8192 to 9691, which is 1500 records. 15 records put the head at 8206. 1501
// records wrap the head to 8192 and push the tail to 8193. 3002 records leave the head at 8193 and
// the tail at 8194, with the count held at 1500.
INSTANTIATE_TEST_SUITE_P(Archive, RingWrap,
                         testing::Values(RingCase{0, 0, 8192, 8192}, RingCase{1, 1, 8192, 8192},
                                         RingCase{15, 15, 8206, 8192}, RingCase{1500, 1500, 9691, 8192},
                                         RingCase{1501, 1500, 8192, 8193}, RingCase{3002, 1500, 8193, 8194}));

TEST(Archive, EmptyRecordsAreErased)
{
    sim::PanelSim panel(sim::SimOptions{});
    const std::optional<sim::Bytes> record = Ask(panel, Read(8192, 1));
    ASSERT_TRUE(record);
    // Bytes 3 to end-2 strip the header and CRC. An unwritten record reads as twelve 0xFF bytes.
    EXPECT_EQ(sim::Bytes(record->begin() + 3, record->end() - 2), sim::Bytes(12, 0xFF));
}

TEST(Archive, RecordFieldsAndByteOrder)
{
    const sim::ArchiveRecord fire = sim::EventSource::MakeRecord(1, sim::ClockFields{9, 5, 3, 7, 3, 24});
    // Zone 2 (source low byte first), attention -> fire at 150 m (high byte first), then the time.
    EXPECT_EQ(fire, (sim::ArchiveRecord{2, 0, 2, 0, 0, 150, 9, 5, 3, 7, 3, 24}));
    const sim::ArchiveRecord panelFault = sim::EventSource::MakeRecord(3, sim::ClockFields{});
    EXPECT_EQ(panelFault[0] | panelFault[1] << 8, 1000);
}

TEST(Archive, BlockReadsRecordsInRingOrder)
{
    sim::SimOptions options;
    options.archiveRecords = 1510;
    sim::PanelSim panel(std::move(options));
    const std::optional<sim::Bytes> block = Ask(panel, Read(9680, 20));
    ASSERT_TRUE(block);
    // A 20-register read from 9680 returns only the 12 records up to 9691. The reply is 3 header
    // bytes, 12 bytes per record, then 2 CRC bytes.
    ASSERT_EQ(block->size(), 5u + 12 * 12) << "9680..9691, stopped at the ring's end";
    for (int i = 0; i < 12; ++i) {
        const sim::ArchiveRecord& record = panel.Archive().At(static_cast<std::uint16_t>(9680 + i));
        EXPECT_TRUE(std::equal(record.begin(), record.end(), block->begin() + 3 + 12 * i)) << i;
    }
}

TEST(Archive, NewEventsArriveAtTheHeadStampedWithThePanelClock)
{
    sim::SimOptions options;
    options.archiveRecords = 1499;
    options.eventRate = 2;
    sim::PanelSim panel(std::move(options));
    // With 1499 records the head starts at 9690. The later read finds five new records: one fills
    // the ring, and the next four wrap to 8192 through 8195.
    const std::optional<sim::Bytes> early = Ask(panel, Read(9692, 1), 400'000);
    ASSERT_TRUE(early);
    EXPECT_EQ(sim::Word(*early, 3), 9690) << "nothing due yet";
    const std::optional<sim::Bytes> later = Ask(panel, Read(9692, 2), 2'600'000);
    ASSERT_TRUE(later);
    EXPECT_EQ(sim::Word(*later, 3), 8195) << "five new records: 9691, then 8192 to 8195";
    EXPECT_EQ(sim::Word(*later, 5), 8196) << "the full ring's oldest records gave way";
    EXPECT_EQ(panel.Archive().Count(), 1500);
    const sim::ArchiveRecord& newest = panel.Archive().At(8195);
    // Bytes 6 onward of a record hold its clock fields.
    EXPECT_EQ(std::vector<int>(newest.begin() + 6, newest.end()), (std::vector<int>{12, 0, 2, 15, 1, 25}));
}

} // namespace
