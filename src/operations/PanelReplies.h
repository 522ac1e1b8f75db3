#pragma once
// What the archive jobs, the monitor and the parameter page share: the archive ring's registers,
// the job states, the check of the device that answered, and the registration of reply handlers.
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

// The function 03 reply read from register 0 names this kind of panel. Another kind of device at
// the address asked answered whole: the exchange log says so, and its caller refuses the reply for
// what it says (no "ОК.").
inline bool FromThisPanel(TForm1& form)
{
    if (ReplyLow(PanelReg::Type) == PanelTypeCode)
        return true;
    form.TeMemo1->Add(QStringLiteral("   : ОШИБКА -> ответ не от пульта КРИНТ-ЗУЛ."));
    return false;
}

using ReplyRow = std::pair<std::uint8_t, Verdict (TForm1::*)()>;

// The window's handlers of function 03 replies, by the reply code they take.
inline void RegisterReplyRows(TForm1& form, std::span<const ReplyRow> rows)
{
    for (const ReplyRow& row : rows)
        Dispatch::Register(0x03, row.first, [&form, handler = row.second] { return (form.*handler)(); });
}
