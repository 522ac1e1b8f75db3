#pragma once
// The panel's boot loader: it takes flash blocks (512 bytes, block number 0..119, CRC), EEPROM
// blocks (16 bytes, block number 0..127, CRC) and the end frame (six zero bytes and their CRC),
// and acknowledges each good frame with 07 A5. It has no negative answer: a bad frame gets none.
#include "Frames.h"

#include <cstdint>
#include <span>
#include <string>

namespace sim {

class BootLoader {
public:
    static constexpr std::size_t kFlashFrame = 515;
    static constexpr std::size_t kEepromFrame = 19;
    static constexpr std::size_t kEndFrame = 8;
    static constexpr int kFlashBlocks = 120;
    static constexpr int kEepromBlocks = 128;

    BootLoader();

    struct Outcome {
        bool acknowledged = false;
        bool finished = false; // the end frame: the panel leaves the boot loader
        std::string note;
    };
    Outcome Take(std::span<const std::uint8_t> frame);

    // Length of the frame at the front of pending once all of it is there, 0 otherwise. Until
    // the last flash block has come only flash frames are expected, so that the start of a
    // flash block is never taken for a shorter frame.
    std::size_t CompleteFrame(std::span<const std::uint8_t> pending) const;

    const Bytes& Flash() const { return flash_; }
    const Bytes& Eeprom() const { return eeprom_; }

private:
    Bytes flash_;
    Bytes eeprom_;
    bool flashPhase_ = true;
};

} // namespace sim
