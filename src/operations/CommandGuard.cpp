#include "CommandGuard.h"

#include "PanelReplies.h"

namespace {

bool NoJob(std::uint8_t s)
{
    return s == State::Idle;
}
bool InConfigTransfer(std::uint8_t s)
{
    return s >= State::ConfigRead && s <= State::ConfigClose;
}
bool InFirmware(std::uint8_t s)
{
    return s == State::Firmware;
}
bool InSearch(std::uint8_t s)
{
    return s == State::Search;
}

struct JobRow {
    bool (*runs)(std::uint8_t state);
    bool page;
    bool pageShow;
    bool setting;
    bool recordCount;
};

// The firmware download and the device search own the line: a request of a page would go into the
// boot loader's stream or to whatever address is being polled. Every other job lets the ПРОГ.-1
// page read its block when it is shown, so that the page never shows its defaults as the panel's.
// clang-format off
constexpr JobRow Rows[] = {
    // job                page   page shown setting record count
    {NoJob,               true,  true,      true,   true},
    {InConfigTransfer,    false, true,      true,   false},
    {InLast15,            false, true,      true,   true},
    {InDownload,          false, true,      true,   true},
    {InMonitor,           true,  true,      true,   true},
    {InFirmware,          false, false,     false,  false},
    {InSearch,            false, false,     false,  false},
};
// clang-format on

} // namespace

bool MayRun(CommandKind kind)
{
    for (const JobRow& row : Rows) {
        if (!row.runs(Data::SeqState))
            continue;
        switch (kind) {
        case CommandKind::Page: return row.page;
        case CommandKind::ParamPageShow: return row.pageShow;
        case CommandKind::Setting: return row.setting;
        case CommandKind::RecordCount: return row.recordCount;
        }
    }
    return false; // a state of no job in the table
}
