#pragma once
#include "Dispatch.h"

class LogPane;

// True when the CRC at the end of the reply in IoBuf matches its bytes.
bool CheckReplyCrc();
// Replaces the "RX :" line by the reply's rows (38 bytes a row) and dispatches it.
Verdict LogReplyAndDispatch(LogPane* log);
// Runs the reply's handler and adds its result line; a refusal of a counted job's step is an
// error of the step.
Verdict DispatchReply();
