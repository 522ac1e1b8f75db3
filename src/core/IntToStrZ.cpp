/*
 * Zero-padded decimal text and upper-case two-digit hex text, both built by QString::arg with a
 * field width and '0' as the fill.
 */
#include "IntToStrZ.h"

QString IntToStrZ(std::uint16_t value, std::uint8_t width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString ByteToHex(std::uint8_t b)
{
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}
