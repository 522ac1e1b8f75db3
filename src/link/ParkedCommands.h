#pragma once
// The user commands that the busy guard holds back while a job's reply is awaited, each with what
// it acts on. They run once each, in the order they came, except that the engineer's latest choice
// wins: a later command for the same thing takes the earlier one's place (at the later place), and
// a read waits behind every write that changes what it reads, so that its fill never undoes it.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

// What a user command acts on: the panel's registers it reads or writes, or the running job (the
// job buttons, which start or stop it).
struct CommandTarget {
    enum class Kind : std::uint8_t { Job, Read, Write };
    Kind kind = Kind::Job;
    std::uint16_t first = 0; // registers first .. first + count - 1
    std::uint16_t count = 0;

    static constexpr CommandTarget TheJob() { return {}; }
    static constexpr CommandTarget Reading(std::uint16_t first, std::uint16_t count)
    {
        return {Kind::Read, first, count};
    }
    static constexpr CommandTarget Writing(std::uint16_t first, std::uint16_t count = 1)
    {
        return {Kind::Write, first, count};
    }
    bool operator==(const CommandTarget&) const = default;
    bool Holds(std::uint16_t reg) const { return reg >= first && reg - first < count; }
};

struct ParkedCommand {
    CommandTarget target;
    std::function<void()> run; // the command run again, from its beginning
};

class ParkedCommands {
public:
    // A command that came while a reply is awaited: it goes last, in place of every waiting command
    // it supersedes (the same job button, the same read, a write of registers it writes too).
    void Park(ParkedCommand command);
    // The command whose turn it was found a reply awaited again: it stays first.
    void KeepFirst(ParkedCommand command);
    std::optional<ParkedCommand> TakeFirst();
    bool Empty() const { return queue_.empty(); }
    // A write of reg waits: its control shows the value about to be written.
    bool Writes(std::uint16_t reg) const;
    void Clear() { queue_.clear(); }

private:
    std::deque<ParkedCommand> queue_;
};
