#pragma once
// Where the panel's archive records come from: a made-up but plausible round of events (a zone
// going to attention and fire and being reset, a power fault and its recovery, a network device
// fault and recovery, a zone armed and alarmed), stamped with the panel's clock.
#include "ArchiveRing.h"
#include "PanelClock.h"

#include <cstdint>

namespace sim {

class EventSource {
public:
    explicit EventSource(double eventsPerSecond) : rate_(eventsPerSecond) {}

    // Fills the archive with n records, one a minute, the last one a minute before `end`.
    void Prefill(ArchiveRing& archive, int n, std::chrono::sys_seconds end);

    // Appends the events that have fallen due by nowUs at the configured rate.
    void CatchUp(ArchiveRing& archive, const PanelClock& clock, std::int64_t nowUs);

    static ArchiveRecord MakeRecord(std::uint64_t serial, const ClockFields& at);

private:
    double rate_;
    std::uint64_t serial_ = 0;   // records made so far
    std::uint64_t appended_ = 0; // of them, those that came at the rate
};

} // namespace sim
