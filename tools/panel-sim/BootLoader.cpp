/*
 * Simulates the boot loader's memory and framing. CompleteFrame finds where a frame ends in the
 * pending bytes, and Take checks that frame and copies its data into flash and EEPROM images that
 * start as all 0xFF. flashPhase_ links the two: Take clears it after the last flash block and sets
 * it again on the end frame, and CompleteFrame reads it to choose which lengths to look for.
 */
#include "BootLoader.h"

#include <algorithm>

namespace sim {
namespace {

constexpr std::size_t kFlashBlock = 512;
constexpr std::size_t kEepromBlock = 16;

bool IsEndFrame(std::span<const std::uint8_t> frame)
{
    static const std::uint8_t kEnd[BootLoader::kEndFrame] = {0, 0, 0, 0, 0, 0, 0x00, 0x1B};
    return frame.size() >= BootLoader::kEndFrame && std::equal(std::begin(kEnd), std::end(kEnd), frame.begin());
}

} // namespace

BootLoader::BootLoader() : flash_(kFlashBlock * kFlashBlocks, 0xFF), eeprom_(kEepromBlock * kEepromBlocks, 0xFF) {}

std::size_t BootLoader::CompleteFrame(std::span<const std::uint8_t> pending) const
{
    if (flashPhase_)
        return pending.size() >= kFlashFrame ? kFlashFrame : 0;
    // Outside the flash phase, the end frame must match its fixed bytes exactly, and the shorter
    // EEPROM length is tried before the flash length.
    if (IsEndFrame(pending))
        return kEndFrame;
    // A 515-byte flash frame is taken here only once all of it has arrived and its CRC holds.
    for (std::size_t length : {kEepromFrame, kFlashFrame}) // a download started over sends flash again
        if (pending.size() >= length && CrcMatches(pending.first(length)))
            return length;
    return 0;
}

BootLoader::Outcome BootLoader::Take(std::span<const std::uint8_t> frame)
{
    const std::size_t size = frame.size();
    if (size != kFlashFrame && size != kEepromFrame && size != kEndFrame)
        return {false, false, "refused: " + std::to_string(size) + " bytes are no boot-loader frame"};
    if (!CrcMatches(frame))
        return {false, false, "refused: bad CRC"};
    if (size == kEndFrame) {
        if (!IsEndFrame(frame))
            return {false, false, "refused: end frame with data"};
        flashPhase_ = true;
        return {true, true, "download finished, boot loader left"};
    }
    const bool flash = size == kFlashFrame;
    const std::size_t blockBytes = flash ? kFlashBlock : kEepromBlock;
    // The block number sits right after the data, at byte 512 of a flash frame or byte 16 of an
    // EEPROM frame, and the two CRC bytes close the frame.
    const int block = frame[blockBytes];
    if (block >= (flash ? kFlashBlocks : kEepromBlocks))
        return {false, false, "refused: block number " + std::to_string(block)};
    Bytes& memory = flash ? flash_ : eeprom_;
    // For example, flash block 3 lands at offset 1536 and EEPROM block 5 at offset 80.
    std::copy_n(frame.begin(), blockBytes, memory.begin() + static_cast<std::ptrdiff_t>(blockBytes * block));
    if (flash)
        flashPhase_ = block < kFlashBlocks - 1;
    return {true, false, (flash ? "flash block " : "EEPROM block ") + std::to_string(block)};
}

} // namespace sim
