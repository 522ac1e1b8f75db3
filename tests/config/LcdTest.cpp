/*
 * Checks the two-way conversion between Windows-1251 text and the display's own code set. It
 * covers the per-code lookups (CharToLcd, LcdToChar), whole strings padded or cut to a width
 * (TextToLcd), reading display codes back as text (LcdToText), and the check that the code page
 * can be loaded. An expected table is built here from shared ranges, glyph pairs and one-way
 * look-alikes. Both lookup directions are then compared against it for all 256 codes.
 */
#include "Lcd.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

namespace {

// The display code set written out with plain Windows-1251 numbers, so that the tables under
// test (built from letters) are checked against an independent statement of them.
struct CodePair {
    // Code of the character in Windows-1251.
    int cp1251;
    // Display code that character is sent as.
    int lcd;
};

// Cyrillic letters the display draws with a glyph of its own, both ways.
constexpr CodePair Glyphs[] = {
    {193, 160}, {195, 161}, {168, 162}, {198, 163}, {199, 164}, {200, 165}, {201, 166}, {203, 167},
    {207, 168}, {211, 169}, {212, 170}, {215, 171}, {216, 172}, {218, 173}, {219, 174}, {221, 175},
    {222, 176}, {223, 177}, // Б ... Я
    {225, 178}, {226, 179}, {227, 180}, {184, 181}, {230, 182}, {231, 183}, {232, 184}, {233, 185},
    {234, 186}, {235, 187}, {236, 188}, {237, 189}, {239, 190}, {242, 191}, {247, 192}, {248, 193},
    {250, 194}, {251, 195}, {252, 196}, {253, 197}, {254, 198}, {255, 199},             // б ... я
    {196, 224}, {214, 225}, {217, 226}, {228, 227}, {244, 228}, {246, 229}, {249, 230}, // Д Ц Щ д ф ц щ
    {34, 203},                                                                          // "
};

// Cyrillic letters shown with their Latin look-alikes: one way only.
constexpr CodePair LookAlikes[] = {
    {192, 'A'}, {194, 'B'}, {197, 'E'}, {202, 'K'}, {204, 'M'}, {205, 'H'}, {206, 'O'},
    {208, 'P'}, {209, 'C'}, {210, 'T'}, {213, 'X'}, {220, 'b'}, {224, 'a'}, {229, 'e'},
    {238, 'o'}, {240, 'p'}, {241, 'c'}, {243, 'y'}, {245, 'x'},
};

// Inclusive ranges that map to themselves in both directions. The gaps (34, 39, 91 to 93, 96 and
// everything from 123 up) are deliberately left out, so those codes fall to '?' unless a pair
// below claims them.
constexpr std::pair<int, int> SharedRanges[] = {{32, 33}, {35, 38}, {40, 90}, {94, 95}, {97, 122}};

// Builds the expected table for one direction. With toLcd it is indexed by Windows-1251 code and
// gives display codes; without it, it is indexed by display code and gives Windows-1251 codes.
std::array<int, 256> Expected(bool toLcd)
{
    std::array<int, 256> table{};
    // Any code not claimed below must come out as '?', which makes the comparison also catch
    // control characters and unlisted symbols that slip through.
    table.fill('?');
    for (const auto& [from, to] : SharedRanges)
        for (int c = from; c <= to; ++c)
            table[c] = c;
    // Glyph pairs are entered in whichever direction is asked for. For {34, 203}, the forward
    // table gets table[34] = 203 and the backward table gets table[203] = 34.
    for (const CodePair& p : Glyphs)
        toLcd ? table[p.cp1251] = p.lcd : table[p.lcd] = p.cp1251;
    // Look-alikes are added only forward. Going back, their Latin code already maps to itself
    // through the shared ranges, so the Cyrillic letter is not recovered.
    if (toLcd)
        for (const CodePair& p : LookAlikes)
            table[p.cp1251] = p.lcd;
    return table;
}

} // namespace

// The code in the failure message points straight at the one wrong entry among the 256.
TEST(Lcd, CharToLcdMatchesTheDisplaySetForAll256Codes)
{
    const std::array<int, 256> expected = Expected(true);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(CharToLcd(static_cast<std::uint8_t>(c)), expected[c]) << "cp1251 code " << c;
}

TEST(Lcd, LcdToCharMatchesTheDisplaySetForAll256Codes)
{
    const std::array<int, 256> expected = Expected(false);
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(LcdToChar(static_cast<std::uint8_t>(c)), expected[c]) << "display code " << c;
}

// Codes 192 to 255 hold both cases of the alphabet except Ё and ё, which sit lower and are checked
// by their exact display codes.
TEST(Lcd, EveryCyrillicLetterHasADisplayCode)
{
    for (int c = 192; c < 256; ++c)
        EXPECT_NE(CharToLcd(static_cast<std::uint8_t>(c)), '?') << c;
    EXPECT_EQ(CharToLcd(168), 162); // Ё
    EXPECT_EQ(CharToLcd(184), 181); // ё
}

TEST(Lcd, SpecialCodes)
{
    struct Case {
        const char* what;
        std::uint8_t (*convert)(std::uint8_t);
        int code;
        int result;
    };
    // Each case carries the direction as a function pointer. Display code 34 reads back as '?'
    // because '"' is sent as 203, and 34 is outside the shared ranges.
    const Case cases[] = {
        {"question mark", CharToLcd, '?', '?'},
        {"question mark back", LcdToChar, '?', '?'},
        {"double quote", CharToLcd, '"', 203},
        {"double quote back", LcdToChar, 203, '"'},
        {"display code 34, never produced", LcdToChar, 34, '?'},
        {"blank", CharToLcd, ' ', ' '},
        {"apostrophe", CharToLcd, '\'', '?'},
        {"backslash", CharToLcd, '\\', '?'},
        {"grave accent", CharToLcd, '`', '?'},
        {"tilde", CharToLcd, '~', '?'},
        {"control character", CharToLcd, 7, '?'},
        {"numero sign", CharToLcd, 185, '?'},
        {"guillemet", CharToLcd, 171, '?'},
        {"unused display code", LcdToChar, 200, '?'},
        {"last display code", LcdToChar, 255, '?'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.convert(static_cast<std::uint8_t>(c.code)), c.result) << c.what;
}

// Conversion is padded with blanks to the width or cut to it. A character with no display code
// becomes a single '?', even one that takes two UTF-16 units.
TEST(Lcd, TextGoesToDisplayCodesAtItsWidth)
{
    struct Case {
        const char* text;
        int width;
        QByteArray codes;
    };
    // In the first case the three leading letters go out as Latin look-alikes and the fourth as
    // its own glyph. The 18-letter case shows truncation to 15, and the empty text becomes three
    // blanks.
    const Case cases[] = {
        {"СТОП", 4, QByteArray("\x43\x54\x4F\xA8", 4)},
        {"СТОП", 6, QByteArray("\x43\x54\x4F\xA8  ", 6)},
        {"\"Щ\"", 2, QByteArray("\xCB\xE2", 2)},
        {"ЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩ", 15, QByteArray(15, '\xE2')},
        {"a€b", 3, QByteArray("a?b", 3)}, // in the code page, not on the display
        {"a😀b", 3, QByteArray("a?b", 3)}, // outside the code page, two UTF-16 units
        {"", 3, QByteArray("   ", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToLcd(QString::fromUtf8(c.text), c.width), c.codes) << c.text;
}

// A round trip through the display codes: look-alike letters come back Latin, glyph letters come
// back Cyrillic, and the brackets, which have no code, come back as '?'.
TEST(Lcd, TextComesBackWithLookAlikesAsLatin)
{
    struct Case {
        const char* text;
        const char* readBack;
    };
    const Case cases[] = {
        {"СТОП", "CTOП"}, // Latin C, T, O and the Cyrillic П
        {"ЩИТ \"Б\"", "ЩИT \"Б\""},
        {"ёлка [1]", "ёлкa ?1?"},
        {"Ь-у", "b-y"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // Using the text's own length as the width keeps padding and truncation out of the round
        // trip.
        const QString back = LcdToText(TextToLcd(text, static_cast<int>(text.size())));
        EXPECT_EQ(back, QString::fromUtf8(c.readBack)) << c.text;
    }
    // Guards that the two spellings really differ, so the first case cannot pass by comparing a
    // string with itself.
    EXPECT_NE(QString::fromUtf8("СТОП"), QString::fromUtf8("CTOП"));
}

TEST(Lcd, UnusedDisplayCodesReadBackAsQuestionMarks)
{
    // Sixteen display codes 0xFF, none of which appear in the backward table.
    const QByteArray filler(16, '\xFF');
    EXPECT_EQ(LcdToText(filler), QString(16, u'?'));
}

// The default code page must load without any output. An unknown name must return false and print
// a message carrying the "kzul: " prefix and the name that failed.
TEST(Lcd, MissingCodePageIsRefusedWithItsName)
{
    // Stderr is captured so that an unexpected message from the default case fails the test.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(CodePageUsable());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(CodePageUsable("no-such-code-page"));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("kzul: "), std::string::npos) << said;
    EXPECT_NE(said.find("no-such-code-page"), std::string::npos) << said;
}
