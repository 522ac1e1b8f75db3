/*
 * Keeps the panel time as a calendar instant plus the simulator microsecond at which it held.
 * Reading adds the whole seconds elapsed since then.
 */
#include "PanelClock.h"

namespace sim {

using namespace std::chrono;

sys_seconds PanelClock::At(std::int64_t nowUs) const
{
    return base_ + seconds((nowUs - baseUs_) / 1'000'000);
}

void PanelClock::Set(const ClockFields& f, std::int64_t nowUs)
{
    // Starts from the first of the month and adds day - 1 days, so an impossible day rolls
    // forward. Year 25, month 2, day 31 gives 1 February plus 30 days, which is 3 March.
    const sys_days date =
        sys_days(year(2000 + f.year) / month(static_cast<unsigned>(f.month)) / day(1)) + days(f.day - 1);
    base_ = date + hours(f.hour) + minutes(f.minute) + seconds(f.second);
    baseUs_ = nowUs;
}

ClockFields PanelClock::FieldsOf(sys_seconds t)
{
    const sys_days date = floor<days>(t);
    const year_month_day ymd(date);
    const hh_mm_ss time(t - date);
    return ClockFields{static_cast<int>(time.hours().count()),
                       static_cast<int>(time.minutes().count()),
                       static_cast<int>(time.seconds().count()),
                       static_cast<int>(static_cast<unsigned>(ymd.day())),
                       static_cast<int>(static_cast<unsigned>(ymd.month())),
                       static_cast<int>(ymd.year()) - 2000};
}

} // namespace sim
