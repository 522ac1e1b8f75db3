// The boot loader: a whole firmware download, the frames it refuses, and how it knows where a
// frame ends.
#include "Requests.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

const sim::Bytes kAck = {0x07, 0xA5};

// A block frame is size bytes of fill XOR position, then the block number, then Sealed's check
// bytes. A flash frame is therefore 515 bytes and an EEPROM frame 19.
sim::Bytes BlockFrame(std::size_t size, int block, std::uint8_t fill)
{
    sim::Bytes frame(size);
    for (std::size_t i = 0; i < size; ++i)
        frame[i] = static_cast<std::uint8_t>(fill ^ i);
    frame.push_back(static_cast<std::uint8_t>(block));
    return Sealed(frame);
}

sim::Bytes Flash(int block)
{
    return BlockFrame(512, block, static_cast<std::uint8_t>(block));
}
sim::Bytes Eeprom(int block)
{
    return BlockFrame(16, block, static_cast<std::uint8_t>(0x80 + block));
}
// The end frame: six zero bytes followed by its two check bytes.
const sim::Bytes kEnd = {0, 0, 0, 0, 0, 0, 0x00, 0x1B};

sim::PanelSim BootPanel()
{
    sim::SimOptions options;
    options.boot = true;
    return sim::PanelSim(std::move(options));
}

TEST(BootLoader, WholeDownloadIsAcknowledgedFrameByFrameAndKept)
{
    sim::PanelSim panel = BootPanel();
    EXPECT_FALSE(Ask(panel, Read(0, 1))) << "the boot loader speaks no MODBUS";
    // Flash blocks 0 to 119 and EEPROM blocks up to 127 are each acknowledged. Only the end frame
    // leaves boot mode.
    for (int block = 0; block < 120; ++block)
        ASSERT_EQ(Ask(panel, Flash(block)), kAck) << block;
    for (int block : {0, 1, 127})
        ASSERT_EQ(Ask(panel, Eeprom(block)), kAck) << block;
    EXPECT_TRUE(panel.InBootMode());
    EXPECT_EQ(Ask(panel, kEnd), kAck);
    EXPECT_FALSE(panel.InBootMode());

    for (int block : {0, 77, 119}) {
        const sim::Bytes frame = Flash(block);
        // Each flash block's 512 data bytes land at 512 times its block number.
        EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + 512, panel.Boot().Flash().begin() + 512 * block))
            << block;
    }
    const sim::Bytes last = Eeprom(127);
    EXPECT_TRUE(std::equal(last.begin(), last.begin() + 16, panel.Boot().Eeprom().begin() + 16 * 127));
    EXPECT_EQ(panel.Boot().Eeprom()[16 * 2], 0xFF) << "a block never sent stays erased";
    EXPECT_TRUE(Ask(panel, Read(0, 1))) << "the panel program runs again";
}

sim::Bytes WithBadCrc(sim::Bytes frame)
{
    frame.back() ^= 0x01;
    return frame;
}

TEST(BootLoader, BadFramesGetNoAnswer)
{
    sim::PanelSim panel = BootPanel();
    sim::Bytes endWithData = {0, 0, 0, 1, 0, 0};
    // None of these frames is answered, and boot mode remains: bad check bytes, flash block 120,
    // EEPROM block 128, an end frame carrying data, zeros, or an empty frame.
    for (const sim::Bytes& frame : {WithBadCrc(Flash(0)), Flash(120), Eeprom(128), WithBadCrc(Eeprom(0)),
                                    Sealed(endWithData), WithBadCrc(kEnd), sim::Bytes(10, 0), sim::Bytes{}})
        EXPECT_FALSE(Ask(panel, frame)) << sim::Hex(
            sim::Bytes(frame.begin(), frame.begin() + std::min<std::ptrdiff_t>(std::ssize(frame), 20)));
    EXPECT_TRUE(panel.InBootMode());
}

TEST(BootLoader, FrameEndsFollowTheDownloadsOrder)
{
    sim::PanelSim panel = BootPanel();
    const sim::Bytes eeprom = Eeprom(0);
    // Until flash block 119 is in, anything shorter than 515 bytes counts as an unfinished flash
    // frame. After it, 19 bytes complete an EEPROM frame and 8 bytes an end frame, while a
    // 515-byte flash frame still starts the download over.
    EXPECT_EQ(panel.CompleteFrame(eeprom), 0u)
        << "before the last flash block, 19 bytes are the start of a flash frame";
    EXPECT_EQ(panel.CompleteFrame(kEnd), 0u);
    EXPECT_EQ(panel.CompleteFrame(Flash(0)), 515u);

    ASSERT_EQ(Ask(panel, Flash(119)), kAck);
    EXPECT_EQ(panel.CompleteFrame(eeprom), 19u);
    EXPECT_EQ(panel.CompleteFrame(std::span(eeprom).first(18)), 0u);
    EXPECT_EQ(panel.CompleteFrame(kEnd), 8u);
    EXPECT_EQ(panel.CompleteFrame(Flash(0)), 515u) << "a download started over";
}

} // namespace
