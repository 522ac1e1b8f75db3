/*
 * Checks that IntToStrZ left-pads a 16-bit value with zeros to a width but keeps every digit of a
 * longer value, and that ByteToHex gives two upper-case digits.
 */
#include "IntToStrZ.h"

#include <gtest/gtest.h>

TEST(IntToStrZ, PadsButNeverCuts)
{
    struct Case {
        std::uint16_t value;
        std::uint8_t width;
        const char* text;
    };
    const Case cases[] = {
        {5, 3, "005"},     {247, 3, "247"}, {0, 4, "0000"},      {7, 1, "7"},
        {1234, 2, "1234"}, {9, 0, "9"},     {65535, 5, "65535"}, {static_cast<std::uint16_t>(65536), 2, "00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IntToStrZ(c.value, c.width), QString::fromLatin1(c.text)) << c.value << " width " << int(c.width);
}

TEST(ByteToHex, UpperCaseHighNibbleFirst)
{
    EXPECT_EQ(ByteToHex(0x0A), QStringLiteral("0A"));
    EXPECT_EQ(ByteToHex(0xF7), QStringLiteral("F7"));
    EXPECT_EQ(ByteToHex(0x00), QStringLiteral("00"));
}
