/*
 * Formats the parameter pages' captions and converts the extra time-out from register units to
 * milliseconds. Both use a rounding division that takes the floor first and sends halves to the
 * even neighbour.
 */
#include "ParamTexts.h"

namespace {
constexpr std::uint16_t MaxExtraTimeout = 4800;
}

int RoundHalfEven(std::int64_t num, std::int64_t den)
{
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    // C++ division truncates toward zero, so a negative remainder is moved up to give the floor.
    // For example, -5/2 gives q -2 and r -1, which becomes q -3 and r 1; that is a half with q
    // odd, so the result is -2.
    if (r < 0) { // floor division
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        ++q;
    return static_cast<int>(q);
}

QString ContrastCaption(int contrast)
{
    return QStringLiteral("  КОНТРАСТ ЖКИ = %1  ").arg(contrast, 3);
}

QString SoundBlockCaption(bool on)
{
    return on ? QStringLiteral("  БЛОКИРОВКА ЗВУК. ОПОВ. = ВКЛ.  ")
              : QStringLiteral("  БЛОКИРОВКА ЗВУК. ОПОВ. = ОТКЛ. ");
}

QString ClockTrimCaption(int trim)
{
    return (trim >= 0 ? QStringLiteral("CLOCK TRIM +") : QStringLiteral("CLOCK TRIM -"))
           + QString::number(trim >= 0 ? trim : -trim);
}

QString ExtraTimeoutText(int ms)
{
    return QStringLiteral("%1").arg(ms, 4);
}

QString ExtraTimeoutOfRegister(std::uint16_t units)
{
    if (units > MaxExtraTimeout)
        return QStringLiteral("??");
    // For example, 800 units gives 4000/8 = 500 ms, and 3 units gives 15/8 = 1.875, which rounds
    // to 2.
    return ExtraTimeoutText(RoundHalfEven(units * 5, 8)); // 0.625 ms a unit
}

QString ClockDifferenceText(int seconds)
{
    return QStringLiteral("dT = %1 сек.").arg(seconds, 6);
}
