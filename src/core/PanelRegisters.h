#pragma once
// The panel's register map as the program uses it, and the facts of a panel that every part of the
// program checks alike: its type code and the bus addresses it may have.
#include "Data.h"

#include <cstddef>
#include <cstdint>

namespace PanelReg {
constexpr std::uint16_t Type = 0;          // low byte: PanelTypeCode
constexpr std::uint16_t Address = 1;       // the panel's bus address
constexpr std::uint16_t ExternalSpeed = 2; // speed index + 1
constexpr std::uint16_t Summary = 3;       // summary state bits
constexpr std::uint16_t RecordCount = 6;   // the archive's record count
constexpr std::uint16_t Hour = 7;          // registers 7 to 12: the clock, the year less 2000
constexpr std::uint16_t Minute = 8;
constexpr std::uint16_t Second = 9;
constexpr std::uint16_t Day = 10;
constexpr std::uint16_t Month = 11;
constexpr std::uint16_t Year = 12;
constexpr std::uint16_t FireMode = 13;      // ПОЖАР actuator output: constant or pulsing
constexpr std::uint16_t FireDuration = 14;  // ПОЖАР actuator output: constant or five minutes
constexpr std::uint16_t AlarmMode = 15;     // ТРЕВОГА, coded as FireMode
constexpr std::uint16_t AlarmDuration = 16; // ТРЕВОГА, coded as FireDuration
constexpr std::uint16_t Contrast = 17;
constexpr std::uint16_t ClockTrim = 18;
constexpr std::uint16_t Sound = 19;           // edition 2.1: blocking; edition 1.04: volume
constexpr std::uint16_t InternalSpeed = 20;   // speed index + 1
constexpr std::uint16_t PollTime = 22;        // the network's poll time, in units of 0.625 ms
constexpr std::uint16_t ExtraTimeout = 23;    // in units of 0.625 ms
constexpr std::uint16_t SoundOff = 24;        // command: the panel's sound signalling off
constexpr std::uint16_t LightOff = 25;        // command: the panel's light signalling off
constexpr std::uint16_t FirstRelay = 26;      // registers 26 to 31: relay outputs 1 to 6
constexpr std::uint16_t ConfigClose = 0xFFFF; // 0 written here ends a configuration write
} // namespace PanelReg

// Register 0's value on this kind of panel.
constexpr std::uint8_t PanelTypeCode = 11;

// The bus addresses a panel or a network device may have.
constexpr std::uint8_t MinBusAddress = 1;
constexpr std::uint8_t MaxBusAddress = 247;

// The 16-bit word at reply byte `at` in IoBuf, high byte first.
inline int ReplyWord(int at)
{
    return Data::IoBuf[static_cast<std::size_t>(at)] << 8 | Data::IoBuf[static_cast<std::size_t>(at) + 1];
}

// Register r of the function 03 reply in IoBuf (read from register 0): its low byte, and its
// whole word.
inline int ReplyLow(int r)
{
    return Data::IoBuf[static_cast<std::size_t>(4 + 2 * r)];
}

inline int ReplyRegister(int r)
{
    return ReplyWord(3 + 2 * r);
}
