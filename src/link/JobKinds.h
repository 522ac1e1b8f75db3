#pragma once
#include <cstdint>

// The link error kind of the job in SeqState state; -1 when no job runs.
inline int ErrorKind(std::uint8_t state, bool timeout)
{
    switch (state) {
    case 1: return 0;
    case 2: case 3: return 1;
    case 4: case 5: case 6: return 4;
    case 7: case 8: return 7;
    case 16: case 17: case 18: case 19: return timeout ? 17 : 16;
    case 250: return 250;
    case 254: return 254;
    default: return -1;
    }
}

// The reply code that the step of job state `state` awaits (its PendingReq); 0 for no job.
std::uint8_t JobReplyCode(std::uint8_t state);

// Jobs that count consecutive errors and give up at a limit.
inline bool CountedJob(std::uint8_t state)
{
    const int kind = ErrorKind(state, false);
    return kind == 0 || kind == 1 || kind == 4 || kind == 7 || kind == 250;
}
