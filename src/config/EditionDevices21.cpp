/*
 * Supplies this edition's two extra device types, with codes 12 and 24, to the device catalogue
 * lookup.
 */
#include "Edition.h"

#include <array>

namespace {

constexpr std::array<DeviceInfo, 2> Devices = {{
    {12, "  МОДУЛЬ ИНДИК.V.1", "  МОДУЛЬ ИНДИКАЦИИ V.1", 0, 0, "МОДУЛЬ ИНДИКАЦ.", ZoneNaming::None, "", 0},
    {24, "  МОДУЛЬ ИНДИК.V.2", "  МОДУЛЬ ИНДИКАЦИИ V.2", 0, 0, "МОДУЛЬ ИНДИКАЦ.", ZoneNaming::None, "", 0},
}};

} // namespace

std::span<const DeviceInfo> EditionDeviceTypes()
{
    return Devices;
}
