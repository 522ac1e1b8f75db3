#pragma once
#include <array>

// The PC port speeds of the speed items BR_1200 .. BR_57600, by BaudIndex.
inline constexpr std::array<int, 8> BaudRates = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600};
inline constexpr int DownloadBaud = 115200;
