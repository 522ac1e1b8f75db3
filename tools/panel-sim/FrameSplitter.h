#pragma once
// Cuts the byte stream of a serial line into frames. MODBUS-RTU has no length field: a frame
// ends where its shape says it is complete (shape knows the request formats), or, for bytes
// whose shape is unknown or incomplete, at a pause in the line of at least `silenceUs`.
#include "Frames.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace sim {

class FrameSplitter {
public:
    // Length of the complete frame at the front of the pending bytes, 0 while there is none.
    using Shape = std::function<std::size_t(std::span<const std::uint8_t>)>;

    // Longer than any frame the panel takes: a stream that never pauses is cut here.
    static constexpr std::size_t kMaxPending = 1024;

    FrameSplitter(Shape shape, std::int64_t silenceUs) : shape_(std::move(shape)), silenceUs_(silenceUs) {}

    // Bytes that arrived at nowUs; returns the frames they complete, in order (first what a
    // pause before them ended).
    std::vector<Bytes> Feed(std::span<const std::uint8_t> bytes, std::int64_t nowUs);

    // The pending bytes as a frame when the line has been silent long enough at nowUs.
    std::optional<Bytes> Flush(std::int64_t nowUs);

    // When Flush will end the pending bytes, if any are pending.
    std::optional<std::int64_t> Deadline() const;

    // Forgets the pending bytes (the line was closed under them); returns how many.
    std::size_t Drop();

private:
    Shape shape_;
    std::int64_t silenceUs_;
    Bytes pending_;
    std::int64_t lastUs_ = 0;
};

} // namespace sim
