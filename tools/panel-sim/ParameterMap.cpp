#include "ParameterMap.h"

namespace sim {
namespace {

constexpr int kRecordCount = 6;
constexpr int kClockFirst = 7; // hour, minute, second, day, month, year: 7..12
constexpr int kClockLast = 12;
constexpr int kSoundOff = 24;
constexpr int kLightOff = 25;

struct Rule {
    bool writable = false;
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    bool relayOff = false; // 255 (relay not used) is taken as well
};

// clang-format off
constexpr std::array<Rule, ParameterMap::kCount> kRules = {{
    {},                              // 0 panel type
    {true, 1, 247},                  // 1 bus address
    {true, 1, 8},                    // 2 external interface speed
    {}, {}, {}, {},                  // 3 summary state, 4, 5, 6 record count
    {true, 0, 23}, {true, 0, 59}, {true, 0, 59}, // 7..9 hour, minute, second
    {true, 1, 31}, {true, 1, 12}, {true, 0, 99}, // 10..12 day, month, year - 2000
    {true, 0, 2}, {true, 0, 1}, {true, 0, 2}, {true, 0, 1}, // 13..16 actuator output logic
    {true, 0xA901, 0xA9FF},          // 17 LCD contrast, marked 0xA9 in the high byte
    {true, 0x707B, 0x7083},          // 18 clock trim -4..+4
    {true, 0, 255},                  // 19 sound-notification blocking
    {true, 1, 8},                    // 20 internal interface speed
    {}, {},                          // 21, 22 network poll time
    {true, 0, 4800},                 // 23 extra reply time-out
    {true, 0xFFFF, 0xFFFF},          // 24 command: sound signalling off
    {true, 3, 3},                    // 25 command: light signalling off
    {true, 0, 8, true}, {true, 0, 8, true}, {true, 0, 8, true}, // 26..31 relay functions
    {true, 0, 8, true}, {true, 0, 8, true}, {true, 0, 8, true},
}};
// clang-format on

} // namespace

ParameterMap::ParameterMap(std::uint8_t address, std::chrono::sys_seconds clockStart, const ArchiveRing& archive)
    : clock_(clockStart), archive_(archive)
{
    words_[0] = kPanelType;
    words_[1] = address;
    words_[2] = 8;       // 57600 baud
    words_[3] = 1;       // summary state: norm
    words_[17] = 0xA923; // contrast 35
    words_[18] = 0x707F; // no trim
    words_[20] = 4;      // 9600 baud
    words_[22] = 160;    // network poll time 0.1 s
    for (int reg = 26; reg <= 31; ++reg)
        words_[reg] = 255;
}

std::uint16_t ParameterMap::Read(int reg, std::int64_t nowUs) const
{
    if (reg == kRecordCount)
        return static_cast<std::uint16_t>(archive_.Count());
    if (reg >= kClockFirst && reg <= kClockLast) {
        const ClockFields f = clock_.Read(nowUs);
        const int fields[] = {f.hour, f.minute, f.second, f.day, f.month, f.year};
        return static_cast<std::uint16_t>(fields[reg - kClockFirst]);
    }
    return words_.at(static_cast<std::size_t>(reg));
}

std::optional<Exception> ParameterMap::Refusal(int reg, std::uint16_t value)
{
    const Rule& rule = kRules.at(static_cast<std::size_t>(reg));
    if (!rule.writable)
        return Exception::IllegalAddress;
    if ((value >= rule.low && value <= rule.high) || (rule.relayOff && value == 255))
        return std::nullopt;
    return Exception::IllegalValue;
}

void ParameterMap::Write(int first, std::span<const std::uint16_t> values, std::int64_t nowUs)
{
    ClockFields f = clock_.Read(nowUs);
    int* const fields[] = {&f.hour, &f.minute, &f.second, &f.day, &f.month, &f.year};
    bool clockWritten = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int reg = first + static_cast<int>(i);
        if (reg >= kClockFirst && reg <= kClockLast) {
            *fields[reg - kClockFirst] = values[i];
            clockWritten = true;
        } else if (reg != kSoundOff && reg != kLightOff) { // commands act and are not kept
            words_.at(static_cast<std::size_t>(reg)) = values[i];
        }
    }
    if (clockWritten)
        clock_.Set(f, nowUs);
}

} // namespace sim
