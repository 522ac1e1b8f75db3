#pragma once
// The panel's holding registers 0..31: identity, bus address, speeds, the clock, output logic,
// LCD, sound, time-outs, two commands and the relay functions. Each writable register takes
// only the values that the panel can use; everything else is refused.
#include "ArchiveRing.h"
#include "Frames.h"
#include "PanelClock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace sim {

class ParameterMap {
public:
    static constexpr int kCount = 32;
    static constexpr std::uint16_t kPanelType = 11;

    ParameterMap(std::uint8_t address, std::chrono::sys_seconds clockStart, const ArchiveRing& archive);

    std::uint16_t Read(int reg, std::int64_t nowUs) const;

    // Why the panel refuses to write value into reg (read-only register or value out of range).
    static std::optional<Exception> Refusal(int reg, std::uint16_t value);

    // Stores values already checked by Refusal, from register first on. Clock registers written
    // together are set at once, so that a whole date is taken before it rolls over.
    void Write(int first, std::span<const std::uint16_t> values, std::int64_t nowUs);

    std::uint8_t Address() const { return static_cast<std::uint8_t>(words_[1]); }
    const PanelClock& Clock() const { return clock_; }

private:
    std::array<std::uint16_t, kCount> words_{};
    PanelClock clock_;
    const ArchiveRing& archive_;
};

} // namespace sim
