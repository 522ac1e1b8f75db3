#pragma once
// The simulated panel behind the in-process line: each written frame is one whole request, and
// the reply comes back through the line's clock, paced at the line's speed.
#include "InProcessLine.h"
#include "PanelSim.h"

class PanelSimPeer final : public LinePeer {
public:
    // The simulator's time starts at the clock's present time.
    PanelSimPeer(sim::PanelSim& panel, const Clock& clock) : panel_(panel), clock_(clock), startMs_(clock.NowMs()) {}

    std::vector<PeerChunk> OnFrame(const std::vector<std::uint8_t>& frame, int baud) override;

private:
    sim::PanelSim& panel_;
    const Clock& clock_;
    std::int64_t startMs_;
};
