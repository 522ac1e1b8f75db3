#pragma once
// The panel's side of the serial line: it takes one whole request frame at a time and returns
// the reply as chunks of bytes with the time each one takes to arrive. MODBUS requests go to the
// register map, configuration memory and archive; in boot-loader mode frames go to the boot
// loader. Every request is checked (CRC, length, function, register range); what the panel
// would not take is answered with an exception reply, or not at all where a panel keeps silent
// (bad CRC, another bus address, a bad boot-loader frame), and the frame log says why.
#include "ArchiveRing.h"
#include "BootLoader.h"
#include "EventSource.h"
#include "FaultInjector.h"
#include "FrameLog.h"
#include "ModbusSlave.h"

#include <chrono>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

namespace sim {

struct SimOptions {
    std::uint8_t address = 247;
    Bytes config;           // configuration memory to start from (45952 bytes); empty: blank (0xFF)
    int archiveRecords = 0; // records in the archive at the start
    double eventRate = 0;   // new archive records a second
    bool boot = false;      // start in the boot loader
    FaultOptions faults;
    std::chrono::sys_seconds clockStart = DefaultClockStart(); // the panel clock at time 0
    std::ostream* log = nullptr;                               // frame log, when wanted

    static std::chrono::sys_seconds DefaultClockStart();
};

struct Chunk {
    std::int64_t delayUs = 0; // after the previous chunk; the first: after the request
    Bytes bytes;
    // A USB converter's latency timer runs out as this chunk's last byte is in: the converter
    // hands over what it holds at once (UsbPackets).
    bool packetEnds = false;
};

class PanelSim {
public:
    explicit PanelSim(SimOptions options);

    // One whole request, received at nowUs (simulator time, counted from 0). With baud > 0 a
    // chunk arrives when its last byte would have, at 10 bits a byte; with 0 at once.
    std::vector<Chunk> Handle(std::span<const std::uint8_t> request, std::int64_t nowUs, int baud = 0);

    // For a receiver that cuts a byte stream into requests (FrameSplitter's shape).
    std::size_t CompleteFrame(std::span<const std::uint8_t> pending) const;

    // New fault probabilities, drawn from a generator started afresh with their seed.
    void SetFaults(const FaultOptions& faults) { faults_ = FaultInjector(faults); }

    bool InBootMode() const { return bootMode_; }
    const Bytes& ConfigMemory() const { return slave_.Config(); }
    int ConfigCommits() const { return slave_.Commits(); } // closing writes of 0 to 0xFFFF
    const ParameterMap& Parameters() const { return slave_.Parameters(); }
    const ArchiveRing& Archive() const { return slave_.Archive(); }
    const BootLoader& Boot() const { return boot_; }

    static std::int64_t LineTimeUs(std::size_t bytes, int baud);

private:
    ModbusSlave slave_;
    BootLoader boot_;
    bool bootMode_;
    EventSource events_;
    FaultInjector faults_;
    FrameLog log_;
};

} // namespace sim
