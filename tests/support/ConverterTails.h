#pragma once
// The stray bytes an RS-485 converter may give behind every reply as the line turns round, as
// panel-sim's --tail plays them: none (a clean line), a zero byte, two, an idle line's FF, half a
// character, and a byte that happens to be the panel's address at 247 (which may begin another
// answer, so the program waits for the line to say more before it takes the reply).
// A test against panel-sim that runs for each of them shows the program talks through any such
// converter.
#include <string>
#include <vector>

inline const std::vector<std::string>& ConverterTails()
{
    static const std::vector<std::string> tails = {"", "00", "0000", "ff", "f8", "f7"};
    return tails;
}

// panel-sim's arguments for the tail ("": none).
inline std::vector<std::string> TailArgs(const std::string& tail)
{
    return tail.empty() ? std::vector<std::string>{} : std::vector<std::string>{"--tail", tail};
}

// The test name's part for the tail.
inline std::string TailName(const std::string& tail)
{
    return tail.empty() ? "clean" : "tail_" + tail;
}
