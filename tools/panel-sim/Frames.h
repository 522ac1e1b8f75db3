#pragma once
// Byte-level helpers for the frames the panel receives and sends: big-endian words, the CRC
// that closes every MODBUS frame, exception replies and hex text for the frame log.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

// MODBUS exception codes the panel answers with.
enum class Exception : std::uint8_t {
    IllegalFunction = 0x01,
    IllegalAddress = 0x02,
    IllegalValue = 0x03,
    DeviceFailure = 0x04,
};

inline std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

inline void PutWord(Bytes& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// True when the frame's last two bytes are the CRC of the bytes before them, low byte first.
bool CrcMatches(std::span<const std::uint8_t> frame);

// Appends the CRC of the frame to it.
void Seal(Bytes& frame);

// address, function | 0x80, code, CRC.
Bytes ExceptionReply(std::uint8_t address, std::uint8_t function, Exception code);

// "F7 03 00 18": every byte as two upper-case hex digits, separated by blanks.
std::string Hex(std::span<const std::uint8_t> bytes);

} // namespace sim
