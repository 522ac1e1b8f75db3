#pragma once
#include <cstdint>

// What the model operations return: they either do the whole change or change nothing.
constexpr std::uint8_t OpDone = 0;
constexpr std::uint8_t OpRefused = 255;
