/*
 * Checks RoundHalfEven's rounding of ties to the even neighbour, and the fixed-width texts the
 * parameter pages show for the extra timeout, contrast, clock trim, sound block and clock
 * difference. Each case pairs a computed value with the text or number expected.
 */
#include "ParamTexts.h"
#include "PrintQString.h"

#include <gtest/gtest.h>

TEST(ParamTexts, RoundingTakesHalvesToTheEvenNeighbour)
{
    struct Case {
        int num, den, rounded;
    };
    // Ties go to the even result: 5/2 gives 2, 7/2 gives 4 and 24/16 = 1.5 gives 2. Other values
    // round to the nearest, so 12/16 = 0.75 gives 1. Negatives mirror this, so -5/2 gives -2 and
    // -3/4 gives -1.
    const Case cases[] = {{5, 2, 2},   {7, 2, 4},       {1, 2, 0},  {3, 2, 2},   {12, 16, 1}, {8, 16, 0},
                          {24, 16, 2}, {4800, 16, 300}, {60, 8, 8}, {-5, 2, -2}, {-7, 2, -4}, {-3, 4, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.num, c.den), c.rounded) << c.num << "/" << c.den;
}

TEST(ParamTexts, ValuesAsThePagesShowThem)
{
    const std::pair<QString, QString> cases[] = {
        {ExtraTimeoutOfRegister(4800), QStringLiteral("3000")},
        {ExtraTimeoutOfRegister(4801), QStringLiteral("??")},
        {ExtraTimeoutOfRegister(4), QStringLiteral("   2")},  // 2.5 ms
        {ExtraTimeoutOfRegister(12), QStringLiteral("   8")}, // 7.5 ms
        {ExtraTimeoutText(10), QStringLiteral("  10")},
        {ContrastCaption(1), QStringLiteral("  КОНТРАСТ ЖКИ =   1  ")},
        {ContrastCaption(255), QStringLiteral("  КОНТРАСТ ЖКИ = 255  ")},
        {ClockTrimCaption(0), QStringLiteral("CLOCK TRIM +0")},
        {ClockTrimCaption(-4), QStringLiteral("CLOCK TRIM -4")},
        {ClockTrimCaption(-28799), QStringLiteral("CLOCK TRIM -28799")},
        {SoundBlockCaption(true), QStringLiteral("  БЛОКИРОВКА ЗВУК. ОПОВ. = ВКЛ.  ")},
        {SoundBlockCaption(false), QStringLiteral("  БЛОКИРОВКА ЗВУК. ОПОВ. = ОТКЛ. ")},
        {ClockDifferenceText(-125), QStringLiteral("dT =   -125 сек.")},
    };
    for (const auto& [shown, expected] : cases)
        EXPECT_EQ(shown, expected);
}
