#pragma once
#include <QString>
#include <cstdint>

// Decimal text of value, padded on the left with zeros to at least width characters; a longer
// number is kept whole.
QString IntToStrZ(std::uint16_t value, std::uint8_t width);

// Two upper-case hexadecimal digits, high nibble first.
QString ByteToHex(std::uint8_t b);
