#pragma once
// A USB serial converter between the panel's line and the PC. It hands the bytes it takes from the
// line over in packets of up to 62 bytes: a packet goes when it is full or when the converter's
// latency timer runs out. The timer restarts with each packet and goes on ticking while nothing
// comes, so a packet may end at any byte of a frame, and the PC reads a frame in pieces.
#include "Frames.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sim {

class UsbPackets {
public:
    static constexpr std::size_t kPacketBytes = 62;

    explicit UsbPackets(std::int64_t latencyUs) : latencyUs_(latencyUs) {}

    struct Packet {
        std::int64_t atUs; // when the converter hands it over
        Bytes bytes;
        bool operator==(const Packet&) const = default;
    };

    // Bytes from the line at atUs (no earlier than the bytes before): the packets handed over by
    // then, in turn. timerEnds: the latency timer runs out as they are in, and they go at once.
    std::vector<Packet> Take(std::span<const std::uint8_t> bytes, std::int64_t atUs, bool timerEnds = false);
    // The packet handed over by nowUs because the timer ran out, if any.
    std::optional<Packet> Flush(std::int64_t nowUs);
    // When the timer hands over the bytes held; none while nothing is held.
    std::optional<std::int64_t> Deadline() const;

private:
    Packet HandOver(std::int64_t atUs);

    std::int64_t latencyUs_;
    std::int64_t tickUs_ = 0;  // when the timer last started
    std::int64_t firstUs_ = 0; // when the first byte held came
    Bytes held_;
};

} // namespace sim
