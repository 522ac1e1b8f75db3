#include "ArchiveRing.h"

namespace sim {

ArchiveRing::ArchiveRing()
{
    ArchiveRecord erased;
    erased.fill(0xFF);
    records_.assign(kCapacity, erased);
}

void ArchiveRing::Append(const ArchiveRecord& record)
{
    // The first record goes where both pointers already stand; later ones move the head on.
    if (count_ > 0) {
        head_ = Next(head_);
        if (count_ == kCapacity)
            tail_ = Next(tail_);
    }
    if (count_ < kCapacity)
        ++count_;
    records_[head_ - kFirst] = record;
}

const ArchiveRecord& ArchiveRing::At(std::uint16_t reg) const
{
    return records_.at(static_cast<std::size_t>(reg - kFirst));
}

} // namespace sim
