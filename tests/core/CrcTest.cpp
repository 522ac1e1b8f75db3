/*
 * Checks the CRC-16 against the standard check value of the reflected 0xA001 polynomial, against a
 * bit-by-bit reference over a long stream, and through AppendCrc on complete panel frames whose
 * last two bytes are the CRC.
 */
#include "Crc.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

TEST(Crc16, StandardCheckValue)
{
    constexpr std::string_view text = "123456789";
    EXPECT_EQ(Crc16(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0x4B37);
}

// Every byte value after every other, against the CRC computed bit by bit.
TEST(Crc16, EveryByteValueAsTheBitwiseCrc)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256 * 256; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i % 256 ^ i / 256));
    std::uint16_t bitwise = 0xFFFF;
    for (std::size_t n = 1; n <= bytes.size(); ++n) {
        bitwise ^= bytes[n - 1];
        for (int bit = 0; bit < 8; ++bit)
            bitwise = (bitwise & 1) ? static_cast<std::uint16_t>((bitwise >> 1) ^ 0xA001)
                                    : static_cast<std::uint16_t>(bitwise >> 1);
        // The bitwise CRC advances on every byte, but the table CRC is compared only for the first
        // 299 lengths and every 257th length (257, 514, ...), so checks fall at shifting offsets
        // within the blocks.
        if (n % 257 == 0 || n < 300) {
            ASSERT_EQ(Crc16(bytes.data(), n), bitwise) << n << " bytes";
        }
    }
}

TEST(Crc16, FramesOfThePanelLink)
{
    struct Case {
        std::vector<std::uint8_t> frame; // payload followed by its CRC, low byte first
    };
    const Case cases[] = {
        {{0x01, 0x03, 0x00, 0x00, 0x00, 0x01, 0x84, 0x0A}},
        {{0xF7, 0x03, 0x00, 0x00, 0x00, 0x18, 0x51, 0x56}},
        {{0xF7, 0x06, 0xFF, 0xFF, 0x00, 0x00, 0x9D, 0x78}},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1B}},
        {{0x01, 0x83, 0x02, 0xC0, 0xF1}},
    };
    for (const Case& c : cases) {
        // The copy keeps only the payload, and resize adds two zero bytes, so the test passes only
        // if AppendCrc writes both CRC bytes, low first, after the size-2 bytes it covers.
        std::vector<std::uint8_t> built(c.frame.begin(), c.frame.end() - 2);
        built.resize(c.frame.size());
        AppendCrc(built.data(), c.frame.size() - 2);
        EXPECT_EQ(built, c.frame);
    }
}

TEST(FrameCrc, EmptyPrefixIsInitialValue)
{
    std::array<std::uint8_t, 1028> buf{};
    // The prefix is empty, so the result must be the initial 0xFFFF whatever the buffer holds.
    buf[0] = 0xFF;
    buf[1] = 0xFF;
    EXPECT_EQ(FrameCrc(buf, 0), 0xFFFF); // so exactly FF FF passes a reply check
}
