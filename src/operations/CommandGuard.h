#pragma once
// Which of the engineer's commands may go out while a job runs (between two of its steps): one
// table, read by every command's job-state guard. With no job running, every command may.
#include <cstdint>

enum class CommandKind : std::uint8_t {
    Page,          // the parameter pages' reads, their list, button and clock writes, the panel commands
    ParamPageShow, // the parameter block read each time the ПРОГ.-1 page is shown
    Setting,       // the scroll bars of ПРОГ.-1 and the output-logic radios
    RecordCount,   // the archive's record count
};

// A command of this kind may go out in the job that runs now.
bool MayRun(CommandKind kind);
