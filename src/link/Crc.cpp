/*
 * Computes the MODBUS CRC-16 (start 0xFFFF, reflected polynomial 0xA001, bit by bit) and appends
 * it to a frame low byte first.
 */
#include "Crc.h"

std::uint16_t Crc16(const std::uint8_t* data, std::size_t length)
{
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

void AppendCrc(std::uint8_t* frame, std::size_t n)
{
    // The frame needs room for n + 2 bytes.
    const std::uint16_t crc = Crc16(frame, n);
    frame[n] = static_cast<std::uint8_t>(crc & 0xFF);
    frame[n + 1] = static_cast<std::uint8_t>(crc >> 8);
}
