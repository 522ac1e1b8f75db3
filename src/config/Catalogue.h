#pragma once
// The device-type catalogue: what each network device type looks like in the configuration
// (its zones, their type and default names) and under which label the grids show it.
#include "Records.h"

#include <QString>

#include <cstdint>

// How a type names its zones by default.
enum class ZoneNaming : std::uint8_t {
    None,     // no zones
    Numbered, // ZoneText + the zone's number within the node as two digits
    Fixed,    // ZoneText as it stands
    Tag,      // ZoneText + the node's bus address as three digits + ":"
};

// What the configuration pages let the engineer do with a type's nodes (DeviceInfo::Traits).
namespace DeviceTrait {
constexpr std::uint8_t ZoneTypeFree = 1;   // its zones may be switched between security and fire
constexpr std::uint8_t PickedWithNode = 2; // picking the node in a rule picks its one zone
} // namespace DeviceTrait

// The codes of the types whose automation commands differ from type to type.
namespace DeviceCode {
constexpr std::uint8_t Ppu = 5;
constexpr std::uint8_t PpuPk = 7;
constexpr std::uint8_t AddressTag = 13;
constexpr std::uint8_t LightSign = 14;
constexpr std::uint8_t LightSoundSign = 15;
constexpr std::uint8_t PpuV2 = 17;
} // namespace DeviceCode

struct DeviceInfo {
    std::uint8_t Code;
    const char* Label;       // node grid label, without its filling (UTF-8)
    const char* PickerLabel; // automation node picker label where it differs, else nullptr
    std::uint8_t ZoneCount;  // 0..16
    std::uint8_t ZoneType;   // ZoneTypeText code of every zone of a new node
    const char* NodeName;    // default node name (UTF-8)
    ZoneNaming Naming;
    const char* ZoneText;
    std::uint8_t Traits; // DeviceTrait bits
};

constexpr int NameWidth = 15;  // node and zone names
constexpr int LabelWidth = 18; // node grid labels
constexpr std::uint8_t NoGroup = 253;

// The catalogue entry of code, or nullptr for a code that is not a device type (0, 10, 11, and
// every code the edition does not know).
const DeviceInfo* FindDeviceType(std::uint8_t code);

// The type of code has the DeviceTrait trait; a code outside the catalogue has none.
bool HasTrait(std::uint8_t code, std::uint8_t trait);

// Zones of a node of this type; a code outside the catalogue has none.
std::uint8_t DeviceZoneCount(std::uint8_t code);

// Node grid label, 18 characters; "  ??" for a code outside the catalogue.
QString DeviceLabel(std::uint8_t code);

// Automation node picker label; as the grid label for a code outside the catalogue.
QString DevicePickerLabel(std::uint8_t code);

// Fills node with the defaults of type at the given bus address: type, name, address, zone
// count and each zone's id 0, type, group (none) and name. Conditional zone numbers and zone
// records past the zone count are left as they are.
void InitNodeType(NodeRecord& node, const DeviceInfo& type, std::uint8_t address);
