/*
 * Makes archive records from a fixed round of nine event patterns, picked by a running serial
 * number. Prefill writes backdated records one minute apart, and CatchUp appends the records a
 * steady rate makes due. Both share serial_, so the round continues from one to the other. Only
 * CatchUp advances appended_, so the prefilled records never count against the rate.
 */
#include "EventSource.h"

namespace sim {
namespace {

enum class Source { Zone, Panel, Node };

struct Pattern {
    Source source;
    std::uint8_t before; // event code: the state before
    std::uint8_t after;  // state code: the state after
    std::uint16_t metres;
};

constexpr Pattern kRound[] = {
    {Source::Zone, 4, 2, 0},    // norm -> attention
    {Source::Zone, 2, 0, 150},  // attention -> fire, 150 m
    {Source::Zone, 0, 5, 0},    // fire -> fire reset
    {Source::Panel, 18, 16, 0}, // power 1 norm -> power 1 fault
    {Source::Panel, 16, 18, 0}, // and back
    {Source::Node, 4, 3, 0},    // network device norm -> fault
    {Source::Node, 3, 4, 0},    // and back
    {Source::Zone, 7, 8, 0},    // disarmed -> armed
    {Source::Zone, 8, 1, 0},    // armed -> security alarm
};

} // namespace

ArchiveRecord EventSource::MakeRecord(std::uint64_t serial, const ClockFields& at)
{
    // For example, serial 10 picks pattern 1 (zone, 2 to 0, 150 m) and zone 1 + 10 % 16 = 11.
    const Pattern& p = kRound[serial % std::size(kRound)];
    std::uint16_t source = 0;
    switch (p.source) {
    case Source::Zone: source = static_cast<std::uint16_t>(1 + serial % 16); break;
    case Source::Panel: source = 1000; break;
    case Source::Node: source = static_cast<std::uint16_t>(1001 + serial % 4); break;
    }
    // Layout: source low byte, then high byte (zone 11 gives 0B 00, node 1002 gives EA 03); then
    // before and after; metres high byte first (150 gives 00 96); then six clock fields, each
    // narrowed to a byte.
    return ArchiveRecord{static_cast<std::uint8_t>(source & 0xFF),
                         static_cast<std::uint8_t>(source >> 8),
                         p.before,
                         p.after,
                         static_cast<std::uint8_t>(p.metres >> 8),
                         static_cast<std::uint8_t>(p.metres & 0xFF),
                         static_cast<std::uint8_t>(at.hour),
                         static_cast<std::uint8_t>(at.minute),
                         static_cast<std::uint8_t>(at.second),
                         static_cast<std::uint8_t>(at.day),
                         static_cast<std::uint8_t>(at.month),
                         static_cast<std::uint8_t>(at.year)};
}

void EventSource::Prefill(ArchiveRing& archive, int n, std::chrono::sys_seconds end)
{
    for (int i = 0; i < n; ++i)
        archive.Append(MakeRecord(serial_++, PanelClock::FieldsOf(end - std::chrono::minutes(n - i))));
}

void EventSource::CatchUp(ArchiveRing& archive, const PanelClock& clock, std::int64_t nowUs)
{
    if (rate_ <= 0 || nowUs <= 0)
        return;
    // Rate 2 at 2.6 s gives due = 5; if three have come already, two more follow, both stamped
    // with the same clock reading.
    const auto due = static_cast<std::uint64_t>(static_cast<double>(nowUs) * rate_ / 1e6);
    const ClockFields now = clock.Read(nowUs);
    for (; appended_ < due; ++appended_)
        archive.Append(MakeRecord(serial_++, now));
}

} // namespace sim
