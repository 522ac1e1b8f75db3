// The monitor: the panel's header, then the archive's head pointer polled for new records.
#include "Data.h"
#include "Jobs.h"
#include "Net.h"
#include "Operations.h"
#include "TForm1.h"

using namespace Data;

namespace {
constexpr std::uint16_t HeaderRegisters = 23;
constexpr std::uint16_t HeadPointerRegister = 0x25DC;
} // namespace

void RegisterMonitorJob(TForm1& form)
{
    LogPane* log = form.TeMemo1;
    // Errors are shown, never counted: the monitor goes on until it is stopped.
    Jobs::Job monitor{.kind = ErrorKind::MonitorCrc, .timeoutKind = ErrorKind::MonitorTimeout, .searchMayInterrupt = true};
    monitor.steps = {
        {State::MonitorHeader, Awaited::MonitorHeader, false, [log] { SendReadRegisters(0, HeaderRegisters, log); }},
        {State::MonitorHead, Awaited::MonitorHead, false, [log] { SendReadRegisters(HeadPointerRegister, 1, log); }},
        {State::MonitorPoll, Awaited::MonitorPoll, false, [log] { SendReadRegisters(HeadPointerRegister, 1, log); }},
        {State::MonitorRecord, Awaited::MonitorRecord, false, [log] { SendReadRecords(MonReg, 1, log); }},
    };
    Jobs::Register(std::move(monitor));
}
