/*
 * Writes time-stamped log lines, each flushed at once; with a null stream, every call does
 * nothing.
 */
#include "FrameLog.h"

#include "Frames.h"

#include <cstdio>

namespace sim {

void FrameLog::Stamp(std::int64_t us)
{
    char text[32];
    // Microseconds become seconds in a fixed-width field: 1500000 prints "   1.500000 ".
    std::snprintf(text, sizeof text, "%11.6f ", static_cast<double>(us) / 1e6);
    *out_ << text;
}

void FrameLog::Line(std::int64_t us, const char* tag, std::span<const std::uint8_t> frame)
{
    if (!out_)
        return;
    Stamp(us);
    *out_ << tag << ' ' << Hex(frame) << '\n' << std::flush;
}

void FrameLog::Note(std::int64_t us, const std::string& text)
{
    if (!out_)
        return;
    Stamp(us);
    *out_ << "--  " << text << '\n' << std::flush;
}

} // namespace sim
