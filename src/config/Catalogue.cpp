#include "Catalogue.h"

#include "Edition.h"
#include "FitText.h"
#include "IntToStrZ.h"

#include <array>

namespace {

using enum ZoneNaming;
using namespace DeviceTrait;

// Zone types of new zones.
constexpr std::uint8_t FireZone = 2;
constexpr std::uint8_t ControlZone = 3;
constexpr std::uint8_t TagZone = 4;
constexpr std::uint8_t LightZone = 5;
constexpr std::uint8_t LightSoundZone = 6;

// The types both editions know alike.
constexpr std::array<DeviceInfo, 20> Devices = {{
    {1, "  КРИНТ-16И : 16ШС", nullptr, 16, FireZone, "КРИНТ-16И", Numbered, "КРИНТ-16: ШС-", ZoneTypeFree},
    {2, "  КРИНТ-16И :  8ШС", nullptr, 8, FireZone, "КРИНТ-16И", Numbered, "КРИНТ-16: ШС-", ZoneTypeFree},
    {3, "  ТЭФ-2И", nullptr, 2, FireZone, "ТЭФ-2И", Numbered, "ТЭФ-2И : ШС-", 0},
    {4, "  ТЭФ-1И", nullptr, 1, FireZone, "ТЭФ-1И", Numbered, "ТЭФ-1И : ШС-", PickedWithNode},
    {5, "  КРИНТ-ППУ", nullptr, 1, ControlZone, "ППУ", Fixed, "ТУШЕНИЕ:", PickedWithNode},
    {6, "  КРИНТ-1И", nullptr, 1, FireZone, "КРИНТ-1И", Fixed, "КРИНТ-1 : ШС-01", ZoneTypeFree | PickedWithNode},
    {7, "  КРИНТ-ППУ-ПК", nullptr, 1, ControlZone, "ППУ-ПК", Fixed, "ТУШЕНИЕ:", PickedWithNode},
    {8, "  КРИНТ-4И  :  4ШС", nullptr, 4, FireZone, "КРИНТ-4И", Numbered, "КРИНТ-4 : ШС-", ZoneTypeFree},
    {9, "  КРИНТ-4И  :  2ШС", nullptr, 2, FireZone, "КРИНТ-4И", Numbered, "КРИНТ-4 : ШС-", ZoneTypeFree},
    {13, "  АДРЕС. МЕТКА", nullptr, 1, TagZone, "АДРЕС. МЕТКА", Tag, "МЕТКА-", PickedWithNode},
    {14, "  ВЕРДА АДРЕС.", nullptr, 1, LightZone, "ВЕРДА", Fixed, "ТАБЛО СВЕТ.", PickedWithNode},
    {15, "  ВЕРДА-З  АДРЕС.", nullptr, 1, LightSoundZone, "ВЕРДА ЗВУК.", Fixed, "ТАБЛО СВ.ЗВУК.", PickedWithNode},
    {16, "  ИП-329 ОНДИР", nullptr, 1, FireZone, "ИП-329 ОНДИР", Fixed, "ИП-329 ОНДИР", 0},
    {17, "  КРИНТ-ППУ(ПК)V.2", nullptr, 1, ControlZone, "ППУ(-ПК) V.2", Fixed, "ТУШЕНИЕ:", 0},
    {18, "  КРИНТ-1И V.2", nullptr, 1, FireZone, "КРИНТ-1И V.2", Fixed, "КРИНТ-1 : ШС-01", ZoneTypeFree},
    {19, "  ТЭФ-1И V.2", nullptr, 1, FireZone, "ТЭФ-1И V.2", Numbered, "ТЭФ-1И : ШС-", 0},
    {20, "  ТЭФ-2И V.2", nullptr, 2, FireZone, "ТЭФ-2И V.2", Numbered, "ТЭФ-2И : ШС-", 0},
    {21, "  ТЭФ-3И V.2", nullptr, 3, FireZone, "ТЭФ-3И V.2", Numbered, "ТЭФ-3И : ШС-", 0},
    {22, "  КРИНТ-16И    V.2", nullptr, 16, FireZone, "КРИНТ-16И V.2", Numbered, "КРИНТ-16: ШС-", ZoneTypeFree},
    {23, "  КРИНТ-16И(8) V.2", nullptr, 8, FireZone, "КРИНТ-16И V.2", Numbered, "КРИНТ-16: ШС-", ZoneTypeFree},
}};

// Builds the name of zone number (counted from 1) of a new node. For type 1, zone 3 gives
// "КРИНТ-16: ШС-" + "03" = "КРИНТ-16: ШС-03", 15 characters. A Tag type at address 7 gives
// "МЕТКА-007:". The number is used only by Numbered types and the address only by Tag types.
QString DefaultZoneName(const DeviceInfo& type, int number, std::uint8_t address)
{
    QString name = QString::fromUtf8(type.ZoneText);
    switch (type.Naming) {
    case Numbered: name += IntToStrZ(static_cast<std::uint16_t>(number), 2); break;
    case Tag: name += IntToStrZ(address, 3) + u':'; break;
    case Fixed:
    case None: break;
    }
    // Both names, with or without a suffix, go through FitText to NameWidth, so every default zone
    // name has the width of a typed one.
    return FitText(name, NameWidth);
}

} // namespace

// The shared table is searched first, so if a code appears in both tables the shared entry wins.
// Pointers into Devices stay valid for the whole run, since the table is a namespace-scope
// constant.
const DeviceInfo* FindDeviceType(std::uint8_t code)
{
    for (const DeviceInfo& d : Devices)
        if (d.Code == code)
            return &d;
    for (const DeviceInfo& d : EditionDeviceTypes())
        if (d.Code == code)
            return &d;
    return nullptr;
}

// trait is a bit mask tested with &, so any one matching bit counts. Code 6 carries ZoneTypeFree |
// PickedWithNode and passes a test for either.
bool HasTrait(std::uint8_t code, std::uint8_t trait)
{
    const DeviceInfo* type = FindDeviceType(code);
    return type && (type->Traits & trait) != 0;
}

std::uint8_t DeviceZoneCount(std::uint8_t code)
{
    const DeviceInfo* type = FindDeviceType(code);
    return type ? type->ZoneCount : 0;
}

QString DeviceLabel(std::uint8_t code)
{
    // A type byte from outside (an image) that names no device here is shown as unknown.
    const DeviceInfo* type = FindDeviceType(code);
    return FitText(type ? QString::fromUtf8(type->Label) : QStringLiteral("  ??"), LabelWidth);
}

// Every shared entry has a null PickerLabel, so these codes fall back to the 18-character grid
// label. An edition entry's PickerLabel is returned as it stands, without FitText.
QString DevicePickerLabel(std::uint8_t code)
{
    const DeviceInfo* type = FindDeviceType(code);
    if (type && type->PickerLabel)
        return QString::fromUtf8(type->PickerLabel);
    return DeviceLabel(code);
}

void InitNodeType(NodeRecord& node, const DeviceInfo& type, std::uint8_t address)
{
    node.DeviceType = type.Code;
    node.Name = FitText(QString::fromUtf8(type.NodeName), NameWidth);
    node.Address = address;
    node.ZoneCount = type.ZoneCount;
    // Zones 0 to ZoneCount-1 are written, so node.Zones must hold at least ZoneCount records. Zone
    // z is named with z + 1, so the first zone is numbered 01.
    for (int z = 0; z < type.ZoneCount; ++z) {
        ZoneRecord& zone = node.Zones[z];
        zone.Id = 0;
        zone.Type = type.ZoneType;
        zone.Group = NoGroup;
        zone.Name = DefaultZoneName(type, z + 1, address);
    }
}
