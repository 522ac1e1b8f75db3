#pragma once
// The texts with which the parameter pages show the panel's values: in the captions filled from
// a read, while a scroll bar is dragged, and from a write's echo.
#include <QString>

#include <cstdint>

// num / den rounded to the nearest integer, a half to the even neighbour (den > 0).
int RoundHalfEven(std::int64_t num, std::int64_t den);

QString ContrastCaption(int contrast);
// Blocking on at position 0 of its bar.
QString SoundBlockCaption(bool on);
QString ClockTrimCaption(int trim);
// The extra reply time-out in milliseconds, right-aligned in four characters.
QString ExtraTimeoutText(int ms);
// The extra reply time-out held in the register (units of 0.625 ms): its text, "??" past 4800.
QString ExtraTimeoutOfRegister(std::uint16_t units);
// The PC's time of day less the panel's, in seconds.
QString ClockDifferenceText(int seconds);
