/*
 * Cuts received bytes into frames: by the shape_ callback once it reports a complete frame's
 * length, at the kMaxPending cap, or after silence. Deadline gives the time Flush will end a
 * partial frame. Drop discards one.
 */
#include "FrameSplitter.h"

namespace sim {

std::vector<Bytes> FrameSplitter::Feed(std::span<const std::uint8_t> bytes, std::int64_t nowUs)
{
    std::vector<Bytes> frames;
    // A partial frame whose silence has already run out is ended first, so it never joins the new
    // bytes.
    if (auto ended = Flush(nowUs))
        frames.push_back(std::move(*ended));
    lastUs_ = nowUs;
    for (std::uint8_t b : bytes) {
        pending_.push_back(b);
        // shape_ is asked after every byte. Bytes past a matched length stay pending as the start
        // of the next frame.
        if (const std::size_t n = shape_(pending_); n > 0) {
            frames.emplace_back(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
        } else if (pending_.size() >= kMaxPending) {
            frames.push_back(std::move(pending_));
            pending_.clear();
        }
    }
    return frames;
}

std::optional<Bytes> FrameSplitter::Flush(std::int64_t nowUs)
{
    if (pending_.empty() || nowUs - lastUs_ < silenceUs_)
        return std::nullopt;
    Bytes frame = std::move(pending_);
    pending_.clear();
    return frame;
}

std::optional<std::int64_t> FrameSplitter::Deadline() const
{
    if (pending_.empty())
        return std::nullopt;
    return lastUs_ + silenceUs_;
}

std::size_t FrameSplitter::Drop()
{
    const std::size_t n = pending_.size();
    pending_.clear();
    return n;
}

} // namespace sim
