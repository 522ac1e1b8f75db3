#include "Crc.h"

#include <array>

namespace {

// The CRC of each byte value, so that a byte costs one lookup instead of eight shifts: the
// configuration image and the firmware package are checked whole, tens of kilobytes at a time.
constexpr std::array<std::uint16_t, 256> ByteCrcs = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned value = 0; value < 256; ++value) {
        unsigned crc = value;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        table[value] = static_cast<std::uint16_t>(crc);
    }
    return table;
}();

} // namespace

std::uint16_t Crc16(const std::uint8_t* data, std::size_t length)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ ByteCrcs[(crc ^ data[i]) & 0xFF]);
    return crc;
}

void AppendCrc(std::uint8_t* frame, std::size_t n)
{
    const std::uint16_t crc = Crc16(frame, n);
    frame[n] = static_cast<std::uint8_t>(crc & 0xFF);
    frame[n + 1] = static_cast<std::uint8_t>(crc >> 8);
}
