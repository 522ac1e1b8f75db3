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
    bool setting;
    bool recordCount;
};

// The firmware download and the device search own the line: a request of a page would go into the
// boot loader's stream or to whatever address is being polled.
// clang-format off
constexpr JobRow Rows[] = {
    // job                page   setting record count
    {NoJob,               true,  true,   true},
    {InConfigTransfer,    false, true,   false},
    {InLast15,            false, true,   true},
    {InDownload,          false, true,   true},
    {InMonitor,           true,  true,   true},
    {InFirmware,          false, false,  false},
    {InSearch,            false, false,  false},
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
        case CommandKind::Setting: return row.setting;
        case CommandKind::RecordCount: return row.recordCount;
        }
    }
    return false; // a state of no job in the table
}
