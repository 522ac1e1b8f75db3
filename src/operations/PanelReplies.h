#pragma once
// What the archive jobs and the monitor share: the archive ring's registers, the words of a
// function 03 reply, the job states, and the registration of reply handlers.
#include "Data.h"
#include "Dispatch.h"
#include "Jobs.h"
#include "PanelRegisters.h"
#include "TForm1.h"

#include <cstdint>
#include <span>
#include <utility>

namespace Ring {
constexpr int First = 8192;
constexpr int Last = 9691;
constexpr int Size = Last - First + 1;
constexpr std::uint16_t PointerRegister = 9692; // head, then tail

inline bool Holds(int reg)
{
    return reg >= First && reg <= Last;
}
// The register n records on, the ring's first following its last (n at most the ring's size).
inline int Advance(int reg, int n)
{
    reg += n;
    return reg > Last ? reg - Size : reg;
}
} // namespace Ring

inline bool InLast15(std::uint8_t s)
{
    return s >= State::Last15Count && s <= State::Last15Record;
}
inline bool InDownload(std::uint8_t s)
{
    return s == State::ArchivePointers || s == State::ArchiveBlock;
}
inline bool InMonitor(std::uint8_t s)
{
    return s >= State::MonitorHeader && s <= State::MonitorRecord;
}

using ReplyRow = std::pair<std::uint8_t, Verdict (TForm1::*)()>;

// The window's handlers of function 03 replies, by the reply code they take.
inline void RegisterReplyRows(TForm1& form, std::span<const ReplyRow> rows)
{
    for (const ReplyRow& row : rows)
        Dispatch::Register(0x03, row.first, [&form, handler = row.second] { return (form.*handler)(); });
}
