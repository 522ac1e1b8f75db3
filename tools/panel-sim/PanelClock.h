#pragma once
// The panel's real-time clock. It runs on from the moment it was set; a set of one field keeps
// the others, and a date that does not exist rolls over as a calendar does (31 February
// becomes 3 or 2 March).
#include <chrono>
#include <cstdint>

namespace sim {

struct ClockFields {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int day = 1;
    int month = 1;
    int year = 0; // years after 2000
};

class PanelClock {
public:
    explicit PanelClock(std::chrono::sys_seconds start) : base_(start) {}

    ClockFields Read(std::int64_t nowUs) const { return FieldsOf(At(nowUs)); }
    std::chrono::sys_seconds At(std::int64_t nowUs) const;
    void Set(const ClockFields& fields, std::int64_t nowUs);

    static ClockFields FieldsOf(std::chrono::sys_seconds t);

private:
    std::chrono::sys_seconds base_;
    std::int64_t baseUs_ = 0; // simulator time at which the clock showed base_
};

} // namespace sim
