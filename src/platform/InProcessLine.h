#pragma once
// A serial line inside the process: every written frame goes to a peer (a stand-in for the
// device at the other end), whose answer comes back through the clock, as bytes on a wire would.
#include "Clock.h"
#include "PortBackend.h"

#include <cstdint>
#include <vector>

struct PeerChunk {
    int delayMs = 0; // after the previous chunk (the first: after the write)
    std::vector<std::uint8_t> bytes;
};

class LinePeer {
public:
    virtual ~LinePeer() = default;
    virtual std::vector<PeerChunk> OnFrame(const std::vector<std::uint8_t>& frame, int baud) = 0;
};

class InProcessLine final : public PortBackend {
public:
    InProcessLine(Clock& clock, LinePeer& peer) : clock_(clock), peer_(&peer) {}

    bool Open(const QString& name, int baud, QString* why) override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    bool Write(const QByteArray& frame, QString* why) override;
    // The peer has each frame the moment it is written; it paces its answer itself.
    int WriteTimeMs(int) const override { return 0; }
    bool SetBaudRate(int baud, QString* why) override;
    // Bytes already on their way are on the wire: clearing the input cannot stop them; they are
    // lost only if the port is closed when they arrive.
    void ClearInput() override {}

    // Fault switches for tests: a missing device, a failing write, a device pulled out.
    bool openFails = false;
    bool writeFails = false;
    void Unplug();

    int Baud() const { return baud_; }
    int Opens() const { return opens_; }
    std::vector<std::vector<std::uint8_t>> written; // every frame, in order

private:
    Clock& clock_;
    LinePeer* peer_;
    bool open_ = false;
    int baud_ = 0;
    int opens_ = 0;
};
