/*
 * Checks and builds the ends of MODBUS frames: CrcMatches compares the two-byte trailer with Crc16
 * of the bytes before it, Seal grows a frame by two bytes for AppendCrc, exception replies are
 * sealed the same way, and Hex renders bytes for the log.
 */
#include "Frames.h"

#include "Crc.h"

namespace sim {

bool CrcMatches(std::span<const std::uint8_t> frame)
{
    // A frame shorter than two bytes cannot hold a CRC, so it never matches.
    if (frame.size() < 2)
        return false;
    const std::size_t n = frame.size() - 2;
    return Crc16(frame.data(), n) == static_cast<std::uint16_t>(frame[n] | frame[n + 1] << 8);
}

void Seal(Bytes& frame)
{
    const std::size_t n = frame.size();
    frame.resize(n + 2);
    AppendCrc(frame.data(), n);
}

Bytes ExceptionReply(std::uint8_t address, std::uint8_t function, Exception code)
{
    Bytes reply{address, static_cast<std::uint8_t>(function | 0x80), static_cast<std::uint8_t>(code)};
    Seal(reply);
    return reply;
}

std::string Hex(std::span<const std::uint8_t> bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // Each byte needs two digits and a blank, except the last, which has no blank after it.
    text.reserve(bytes.size() * 3);
    for (std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

} // namespace sim
