#include "UsbPackets.h"

#include <algorithm>
#include <utility>

namespace sim {

std::optional<std::int64_t> UsbPackets::Deadline() const
{
    if (held_.empty())
        return std::nullopt;
    // The timer's first tick once the first byte held came (a byte that comes as it ticks goes
    // with that tick), and never the tick it started with.
    const std::int64_t ticks = std::max<std::int64_t>(1, (firstUs_ - tickUs_ + latencyUs_ - 1) / latencyUs_);
    return tickUs_ + ticks * latencyUs_;
}

UsbPackets::Packet UsbPackets::HandOver(std::int64_t atUs)
{
    tickUs_ = atUs;
    return Packet{atUs, std::exchange(held_, {})};
}

std::optional<UsbPackets::Packet> UsbPackets::Flush(std::int64_t nowUs)
{
    const std::optional<std::int64_t> due = Deadline();
    if (!due || *due > nowUs)
        return std::nullopt;
    return HandOver(*due);
}

std::vector<UsbPackets::Packet> UsbPackets::Take(std::span<const std::uint8_t> bytes, std::int64_t atUs, bool timerEnds)
{
    std::vector<Packet> packets;
    // What the timer handed over before these bytes came; bytes that come as it ticks go with it.
    if (const std::optional<std::int64_t> due = Deadline(); due && *due < atUs)
        packets.push_back(HandOver(*due));
    for (const std::uint8_t byte : bytes) {
        if (held_.empty())
            firstUs_ = atUs;
        held_.push_back(byte);
        if (held_.size() == kPacketBytes)
            packets.push_back(HandOver(atUs));
    }
    if (timerEnds && !held_.empty())
        packets.push_back(HandOver(atUs));
    else if (std::optional<Packet> due = Flush(atUs))
        packets.push_back(std::move(*due));
    return packets;
}

} // namespace sim
