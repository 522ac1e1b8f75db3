#include "Edition.h"

#include <array>

namespace {

// Edition 1.04 knows one indication module (type 12) and no type 24: a type-24 node from a file
// or a panel set up by edition 2.1 is a code outside the catalogue here.
constexpr std::array<DeviceInfo, 1> Devices = {{
    {12, "  МОДУЛЬ ИНДИКАЦИИ", nullptr, 0, 0, "МОДУЛЬ ИНДИКАЦ.", ZoneNaming::None, "", 0},
}};

} // namespace

std::span<const DeviceInfo> EditionDeviceTypes()
{
    return Devices;
}
