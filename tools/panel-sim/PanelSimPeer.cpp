#include "PanelSimPeer.h"

std::vector<PeerChunk> PanelSimPeer::OnFrame(const std::vector<std::uint8_t>& frame, int baud)
{
    std::vector<PeerChunk> chunks;
    std::int64_t atUs = 0;
    std::int64_t atMs = 0;
    for (sim::Chunk& chunk : panel_.Handle(frame, (clock_.NowMs() - startMs_) * 1000, baud)) {
        // Whole milliseconds, rounded up, without letting the rounding add up over the chunks.
        atUs += chunk.delayUs;
        const std::int64_t dueMs = (atUs + 999) / 1000;
        chunks.push_back(PeerChunk{static_cast<int>(dueMs - atMs), std::move(chunk.bytes)});
        atMs = dueMs;
    }
    return chunks;
}
