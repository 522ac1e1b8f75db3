/*
 * Joins the MODBUS slave, boot loader, archive event source, fault injector and frame log into one
 * request-to-reply step. The boot-mode flag decides where each frame goes, and the reply is timed
 * at the line speed.
 */
#include "PanelSim.h"

#include <algorithm>

namespace sim {

std::chrono::sys_seconds SimOptions::DefaultClockStart()
{
    using namespace std::chrono;
    return sys_days(year(2025) / January / 15) + hours(12);
}

PanelSim::PanelSim(SimOptions options)
    : slave_(options.address, std::move(options.config), options.clockStart), bootMode_(options.boot),
      events_(options.eventRate), faults_(options.faults), log_(options.log)
{
    // Fills the archive with options.archiveRecords records before any request is served.
    events_.Prefill(slave_.Archive(), options.archiveRecords, options.clockStart);
}

std::int64_t PanelSim::LineTimeUs(std::size_t bytes, int baud)
{
    if (baud <= 0)
        return 0;
    // Counts ten bits a byte, rounded up to a whole microsecond: 8 bytes at 9600 baud are
    // 80,000,000 / 9600 = 8333.3, so 8334 µs.
    return (static_cast<std::int64_t>(bytes) * 10 * 1'000'000 + baud - 1) / baud;
}

std::size_t PanelSim::CompleteFrame(std::span<const std::uint8_t> pending) const
{
    return bootMode_ ? boot_.CompleteFrame(pending) : ModbusSlave::CompleteFrame(pending);
}

std::vector<Chunk> PanelSim::Handle(std::span<const std::uint8_t> request, std::int64_t nowUs, int baud)
{
    log_.In(nowUs, request);
    // Records that are due by now are added before the request is answered, so an archive read
    // sees them.
    events_.CatchUp(slave_.Archive(), slave_.Parameters().Clock(), nowUs);

    Bytes reply;
    std::string note;
    // This flag is taken before the boot loader can leave boot mode, so the reply to the loader's
    // last frame is still faulted as a boot-loader reply.
    const bool modbus = !bootMode_;
    if (bootMode_) {
        const BootLoader::Outcome outcome = boot_.Take(request);
        if (outcome.acknowledged)
            reply = {0x07, 0xA5};
        bootMode_ = !outcome.finished;
        note = outcome.note;
    } else {
        ModbusSlave::Answer answer = slave_.Take(request, nowUs);
        reply = std::move(answer.reply);
        note = std::move(answer.note);
    }
    if (!note.empty())
        log_.Note(nowUs, note);
    if (reply.empty())
        return {};

    const FaultInjector::Applied fault = faults_.Apply(reply, modbus);
    if (!fault.note.empty())
        log_.Note(nowUs, fault.note);
    if (fault.dropped)
        return {};
    if (fault.splitAt > 0 && fault.splitAt < reply.size()) {
        // The read is cut where the converter's timer ran out; the rest follows a latency later,
        // or when the line has carried it.
        const auto cut = reply.begin() + static_cast<std::ptrdiff_t>(fault.splitAt);
        const std::int64_t firstUs = LineTimeUs(fault.splitAt, baud) + fault.extraDelayUs;
        // The rest never arrives sooner than the line can carry it. Five remaining bytes at 9600
        // baud take 5209 µs, so a shorter split gap is raised to that.
        const std::int64_t restUs = std::max(fault.splitGapUs, LineTimeUs(reply.size() - fault.splitAt, baud));
        log_.Out(nowUs + firstUs + restUs, reply);
        return {Chunk{firstUs, Bytes(reply.begin(), cut), true}, Chunk{restUs, Bytes(cut, reply.end())}};
    }
    const std::int64_t delayUs = LineTimeUs(reply.size(), baud) + fault.extraDelayUs;
    log_.Out(nowUs + delayUs, reply);
    return {Chunk{delayUs, std::move(reply)}};
}

} // namespace sim
