// What the panel keeps: its parameters and clock, its bus address and its configuration memory.
#include "Requests.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

// Panel time is counted in microseconds.
constexpr std::int64_t kSecond = 1'000'000;

// Reads count registers and returns them as words; a wrong or missing reply fails the expectation
// and yields an empty vector instead of reading past the reply.
std::vector<std::uint16_t> Registers(sim::PanelSim& panel, std::uint16_t first, std::uint16_t count,
                                     std::int64_t nowUs = 0, std::uint8_t address = 247)
{
    const std::optional<sim::Bytes> reply = Ask(panel, Read(first, count, address), nowUs);
    EXPECT_TRUE(reply && reply->size() == 5u + 2 * count);
    std::vector<std::uint16_t> words;
    for (std::size_t i = 0; reply && i < count; ++i)
        words.push_back(sim::Word(*reply, 3 + 2 * i));
    return words;
}

TEST(PanelState, ParameterBlockIdentifiesThePanelAndShowsItsState)
{
    sim::SimOptions options;
    // Register 6 reports this count, which is checked below.
    options.archiveRecords = 5;
    sim::PanelSim panel(std::move(options));
    const std::vector<std::uint16_t> r = Registers(panel, 0, 24);
    EXPECT_EQ(r[0], 11);
    EXPECT_EQ(r[1], 247);
    EXPECT_EQ(r[6], 5) << "archive record count";
    // At time zero the clock registers read 12:00:00 on day 15, month 1, year 25.
    EXPECT_EQ(std::vector<std::uint16_t>(r.begin() + 7, r.begin() + 13),
              (std::vector<std::uint16_t>{12, 0, 0, 15, 1, 25}));
    EXPECT_EQ(r[17] & 0xFF, 35) << "contrast";
    EXPECT_EQ(r[18], 0x707F) << "trim 0";
}

TEST(PanelState, ClockRunsOnAndRollsOverInvalidDates)
{
    sim::PanelSim panel(sim::SimOptions{});
    // 61.5 s after start reads 12:01:01, since the half second is not yet a whole second.
    EXPECT_EQ(Registers(panel, 7, 3, 61 * kSecond + kSecond / 2), (std::vector<std::uint16_t>{12, 1, 1}));

    // 23:59:58 on 31 February 2025, written at 100 s.
    ASSERT_TRUE(Ask(panel, WriteMany(7, 6, Words({23, 59, 58, 31, 2, 25})), 100 * kSecond));
    EXPECT_EQ(Registers(panel, 7, 6, 103 * kSecond), (std::vector<std::uint16_t>{0, 0, 1, 4, 3, 25}))
        << "31 February 2025 is 3 March; three seconds later it is past midnight";

    // Writing only register 12, the year, must leave day and month as they are.
    ASSERT_TRUE(Ask(panel, WriteOne(12, 30), 103 * kSecond));
    EXPECT_EQ(Registers(panel, 10, 3, 103 * kSecond), (std::vector<std::uint16_t>{4, 3, 30}))
        << "one field, the others kept";
}

TEST(PanelState, RefusedWriteChangesNothing)
{
    sim::PanelSim panel(sim::SimOptions{});
    const std::vector<std::uint16_t> before = Registers(panel, 0, 32);
    // Month 13 makes the whole write fail, including the valid hour, minute and second.
    EXPECT_EQ(Ask(panel, WriteMany(7, 6, Words({10, 20, 30, 1, 13, 25}))),
              sim::ExceptionReply(247, 0x10, sim::Exception::IllegalValue));
    // 256 in register 19 fails the write, and the valid contrast and trim values before it must
    // not be stored either.
    EXPECT_EQ(Ask(panel, WriteMany(17, 3, Words({0xA901, 0x707F, 256}))),
              sim::ExceptionReply(247, 0x10, sim::Exception::IllegalValue));
    EXPECT_EQ(Registers(panel, 0, 32), before);
}

TEST(PanelState, WrittenValuesReadBackAndCommandsAreNotKept)
{
    sim::PanelSim panel(sim::SimOptions{});
    // Registers 24 and 25 take commands, such as sound off and light off; they act but read back
    // as 0.
    for (const auto& [reg, value] : std::vector<std::pair<std::uint16_t, std::uint16_t>>{
             {2, 3}, {13, 2}, {17, 0xA9FF}, {19, 255}, {20, 8}, {23, 16}, {24, 0xFFFF}, {25, 3}, {27, 0}})
        ASSERT_TRUE(Ask(panel, WriteOne(reg, value)));
    const std::vector<std::uint16_t> r = Registers(panel, 0, 32);
    EXPECT_EQ(r[2], 3);
    EXPECT_EQ(r[13], 2);
    EXPECT_EQ(r[17], 0xA9FF);
    EXPECT_EQ(r[19], 255);
    EXPECT_EQ(r[20], 8);
    EXPECT_EQ(r[23], 16);
    EXPECT_EQ(r[24], 0);
    EXPECT_EQ(r[25], 0);
    EXPECT_EQ(r[27], 0);
}

TEST(PanelState, NewAddressTakesEffectAfterTheEcho)
{
    sim::PanelSim panel(sim::SimOptions{});
    // The echo still comes from address 247, so the master sees its write confirmed.
    EXPECT_EQ(Ask(panel, WriteOne(1, 5)), WriteOne(1, 5)) << "echo from the old address";
    // Right after the echo the panel ignores address 247.
    EXPECT_FALSE(Ask(panel, Read(0, 1)));
    EXPECT_EQ(Registers(panel, 1, 1, 0, 5), std::vector<std::uint16_t>{5});
}

TEST(PanelState, StartsFromTheGivenAddressAndImage)
{
    sim::SimOptions options;
    options.address = 17;
    options.config.resize(sim::ModbusSlave::kConfigSize);
    // i * 7 wraps modulo 256, giving every page a distinct pattern to compare.
    for (std::size_t i = 0; i < options.config.size(); ++i)
        options.config[i] = static_cast<std::uint8_t>(i * 7);
    // Copied before options is moved into the panel.
    const sim::Bytes image = options.config;
    sim::PanelSim panel(std::move(options));
    // A page read starting at 0x0F00 + k returns 192 bytes from offset 64 * k, so page 201 covers
    // bytes 12864 to 13055.
    const std::optional<sim::Bytes> page = Ask(panel, Read(0x0F00 + 201, 96, 17));
    ASSERT_TRUE(page);
    EXPECT_EQ(sim::Bytes(page->begin() + 3, page->end() - 2),
              sim::Bytes(image.begin() + 64 * 201, image.begin() + 64 * 201 + 192));
    EXPECT_EQ(panel.ConfigMemory(), image);
}

TEST(PanelState, ImageOfAnotherSizeIsRefused)
{
    sim::SimOptions options;
    options.config.resize(sim::ModbusSlave::kConfigSize - 1);
    // An image that is not exactly kConfigSize bytes makes the constructor throw.
    EXPECT_THROW(sim::PanelSim{std::move(options)}, std::invalid_argument);
}

TEST(PanelState, PagesWrittenReadBackAndLandInMemory)
{
    sim::SimOptions options;
    options.config.assign(sim::ModbusSlave::kConfigSize, 0xEE);
    sim::PanelSim panel(std::move(options));
    // Page 0 covers bytes 0 to 191 and page 3 covers 192 to 383, so the two abut without
    // overlapping.
    for (int k : {0, 3, 201})
        ASSERT_TRUE(
            Ask(panel, WriteMany(static_cast<std::uint16_t>(0x0F00 + k), 1, Page(static_cast<std::uint8_t>(k)))));
    // The closing command commits the written pages to configuration memory.
    ASSERT_TRUE(Ask(panel, WriteOne(0xFFFF, 0)));

    const std::optional<sim::Bytes> read = Ask(panel, Read(0x0F03, 96));
    ASSERT_TRUE(read);
    EXPECT_EQ(sim::Bytes(read->begin() + 3, read->end() - 2), Page(3));
    const sim::Bytes& memory = panel.ConfigMemory();
    EXPECT_EQ(sim::Bytes(memory.begin() + 64 * 201, memory.begin() + 64 * 201 + 192), Page(201));
    // Byte 384 lies just past page 3 and long before page 201, so it keeps the 0xEE fill.
    EXPECT_EQ(memory[384], 0xEE) << "between the pages";
    EXPECT_EQ(memory[sim::ModbusSlave::kTransferSize], 0xEE) << "beyond the transfer area";
    // Only the one closing command counts as a commit.
    EXPECT_EQ(panel.ConfigCommits(), 1);
}

} // namespace
