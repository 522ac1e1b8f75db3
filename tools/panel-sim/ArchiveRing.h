#pragma once
// The panel's event archive: a ring of 1500 records of 12 bytes, one per register address
// 8192..9691, with the head (newest record) and tail (oldest record) pointers.
#include <array>
#include <cstdint>
#include <vector>

namespace sim {

using ArchiveRecord = std::array<std::uint8_t, 12>;

class ArchiveRing {
public:
    static constexpr std::uint16_t kFirst = 8192;
    static constexpr std::uint16_t kLast = 9691;
    static constexpr std::uint16_t kHeadRegister = 9692;
    static constexpr std::uint16_t kTailRegister = 9693;
    static constexpr int kCapacity = kLast - kFirst + 1;

    // Empty: every record erased (all bytes 0xFF), head = tail = 8192, count 0.
    ArchiveRing();

    // Stores a record after the head; when the ring is full the oldest record gives way.
    void Append(const ArchiveRecord& record);

    const ArchiveRecord& At(std::uint16_t reg) const; // reg in kFirst..kLast
    std::uint16_t Head() const { return head_; }
    std::uint16_t Tail() const { return tail_; }
    int Count() const { return count_; }

    static std::uint16_t Next(std::uint16_t reg) { return reg == kLast ? kFirst : static_cast<std::uint16_t>(reg + 1); }

private:
    std::vector<ArchiveRecord> records_;
    std::uint16_t head_ = kFirst;
    std::uint16_t tail_ = kFirst;
    int count_ = 0;
};

} // namespace sim
