#pragma once
// The panel as a MODBUS-RTU slave: function 03 reads of the parameter registers, the
// configuration pages, the archive ring and its pointers; function 06 writes of one register and
// of the closing command; function 16 writes of parameter registers (the clock) and of pages.
#include "ArchiveRing.h"
#include "Frames.h"
#include "ParameterMap.h"

#include <cstdint>
#include <span>
#include <string>

namespace sim {

class ModbusSlave {
public:
    static constexpr std::size_t kConfigSize = 45952;   // the whole configuration memory
    static constexpr std::size_t kTransferSize = 13056; // the part that pages reach
    static constexpr std::uint16_t kPageBase = 0x0F00;  // + k, k counting 64-byte units
    static constexpr int kLastPageUnit = 201;
    static constexpr std::size_t kPageBytes = 192;
    static constexpr std::uint16_t kCommitRegister = 0xFFFF;

    // config: the memory to start from, kConfigSize bytes, or empty for all zeros.
    ModbusSlave(std::uint8_t address, Bytes config, std::chrono::sys_seconds clockStart);
    ModbusSlave(const ModbusSlave&) = delete;
    ModbusSlave& operator=(const ModbusSlave&) = delete;

    struct Answer {
        Bytes reply;      // empty: the panel stays silent
        std::string note; // why it refused or stayed silent; empty for a plain answer
    };
    Answer Take(std::span<const std::uint8_t> request, std::int64_t nowUs);

    // Length of the request at the front of pending, once all of it is there; 0 while it is not,
    // or when the function code does not tell a length.
    static std::size_t CompleteFrame(std::span<const std::uint8_t> pending);

    const ParameterMap& Parameters() const { return params_; }
    ArchiveRing& Archive() { return archive_; }
    const ArchiveRing& Archive() const { return archive_; }
    const Bytes& Config() const { return config_; }
    int Commits() const { return commits_; }

private:
    Answer Read(std::span<const std::uint8_t> request, std::int64_t nowUs) const;
    Answer WriteOne(std::span<const std::uint8_t> request, std::int64_t nowUs);
    Answer WriteMany(std::span<const std::uint8_t> request, std::int64_t nowUs);
    Answer Refuse(std::span<const std::uint8_t> request, Exception code, const std::string& why) const;

    ArchiveRing archive_;
    ParameterMap params_;
    Bytes config_;
    int commits_ = 0;
};

} // namespace sim
