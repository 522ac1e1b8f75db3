#include "ParkedCommands.h"

#include <algorithm>

namespace {

using Kind = CommandTarget::Kind;

bool Overlap(const CommandTarget& a, const CommandTarget& b)
{
    return a.first < b.first + b.count && b.first < a.first + a.count;
}

// A later command makes an earlier one needless: the job's button pressed again, the same block
// read again, or a write of registers that the later write writes as well.
bool Supersedes(const CommandTarget& later, const CommandTarget& earlier)
{
    if (later.kind != earlier.kind)
        return false;
    if (later.kind == Kind::Write)
        return later.Holds(earlier.first) && later.Holds(static_cast<std::uint16_t>(earlier.first + earlier.count - 1));
    return later == earlier;
}

} // namespace

void ParkedCommands::Park(ParkedCommand command)
{
    const CommandTarget target = command.target;
    std::erase_if(queue_, [&](const ParkedCommand& waiting) { return Supersedes(target, waiting.target); });
    queue_.push_back(std::move(command));
    if (target.kind != Kind::Write)
        return;
    // Reads of what this write changes go after it: their fill shows what the panel then holds.
    std::stable_partition(queue_.begin(), queue_.end(), [&](const ParkedCommand& waiting) {
        return waiting.target.kind != Kind::Read || !Overlap(waiting.target, target);
    });
}

void ParkedCommands::KeepFirst(ParkedCommand command)
{
    queue_.push_front(std::move(command));
}

std::optional<ParkedCommand> ParkedCommands::TakeFirst()
{
    if (queue_.empty())
        return std::nullopt;
    ParkedCommand first = std::move(queue_.front());
    queue_.pop_front();
    return first;
}

bool ParkedCommands::Writes(std::uint16_t reg) const
{
    return std::any_of(queue_.begin(), queue_.end(), [reg](const ParkedCommand& waiting) {
        return waiting.target.kind == Kind::Write && waiting.target.Holds(reg);
    });
}
