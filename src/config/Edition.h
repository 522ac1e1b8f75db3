#pragma once
// The tables that differ between the editions. Each edition links its own definitions; the
// routines that use them are the same in both.
#include "Catalogue.h"

#include <cstdint>
#include <span>

// Event text of a code that only some editions name (UTF-8), or nullptr.
const char* EditionEventText(std::uint8_t code);

// Device types that only some editions know, or that they label differently.
std::span<const DeviceInfo> EditionDeviceTypes();
