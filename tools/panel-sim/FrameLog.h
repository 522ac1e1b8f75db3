#pragma once
// The simulator's frame log: one line per frame, received ("in") or sent ("out"), in hex, and
// one line ("--") for what it refused, ignored or did to a reply; each line starts with the
// simulator's time in seconds.
#include <cstdint>
#include <ostream>
#include <span>
#include <string>

namespace sim {

class FrameLog {
public:
    explicit FrameLog(std::ostream* out) : out_(out) {} // null: nothing is logged

    void In(std::int64_t us, std::span<const std::uint8_t> frame) { Line(us, "in ", frame); }
    void Out(std::int64_t us, std::span<const std::uint8_t> frame) { Line(us, "out", frame); }
    void Note(std::int64_t us, const std::string& text);

private:
    void Line(std::int64_t us, const char* tag, std::span<const std::uint8_t> frame);
    void Stamp(std::int64_t us);

    std::ostream* out_;
};

} // namespace sim
