#pragma once
// CRC-16/MODBUS (initial 0xFFFF, reflected polynomial 0xA001, no final XOR). Frames carry it
// low byte first.
#include <cstddef>
#include <cstdint>

std::uint16_t Crc16(const std::uint8_t* data, std::size_t length);

// CRC of the first n bytes of a frame buffer; n = 0 gives 0xFFFF.
template <typename Buffer>
std::uint16_t FrameCrc(const Buffer& frame, std::uint8_t n)
{
    return Crc16(frame.data(), n);
}

// Appends the CRC of frame[0..n) at frame[n], frame[n+1], low byte first.
void AppendCrc(std::uint8_t* frame, std::size_t n);
