#include "Catalogue.h"

#include "Filled.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One row per device code. The zones and zoneType fields give the count and the type that every
// zone of a new node gets, and the zone names are null for codes with no zones.
struct CatalogueRow {
    int code;
    int zones;
    int zoneType;
    const char* label;
    const char* nodeName;
    const char* firstZone; // of a new node at bus address 5
    const char* lastZone;
};

// The tag type (13) carries the address in its zone name as "МЕТКА-005:", so the expected names
// depend on the fixed address 5.
const CatalogueRow Catalogue[] = {
    {1, 16, 2, "  КРИНТ-16И : 16ШС", "КРИНТ-16И", "КРИНТ-16: ШС-01", "КРИНТ-16: ШС-16"},
    {2, 8, 2, "  КРИНТ-16И :  8ШС", "КРИНТ-16И", "КРИНТ-16: ШС-01", "КРИНТ-16: ШС-08"},
    {3, 2, 2, "  ТЭФ-2И", "ТЭФ-2И", "ТЭФ-2И : ШС-01 ", "ТЭФ-2И : ШС-02 "},
    {4, 1, 2, "  ТЭФ-1И", "ТЭФ-1И", "ТЭФ-1И : ШС-01 ", "ТЭФ-1И : ШС-01 "},
    {5, 1, 3, "  КРИНТ-ППУ", "ППУ", "ТУШЕНИЕ:", "ТУШЕНИЕ:"},
    {6, 1, 2, "  КРИНТ-1И", "КРИНТ-1И", "КРИНТ-1 : ШС-01", "КРИНТ-1 : ШС-01"},
    {7, 1, 3, "  КРИНТ-ППУ-ПК", "ППУ-ПК", "ТУШЕНИЕ:", "ТУШЕНИЕ:"},
    {8, 4, 2, "  КРИНТ-4И  :  4ШС", "КРИНТ-4И", "КРИНТ-4 : ШС-01", "КРИНТ-4 : ШС-04"},
    {9, 2, 2, "  КРИНТ-4И  :  2ШС", "КРИНТ-4И", "КРИНТ-4 : ШС-01", "КРИНТ-4 : ШС-02"},
    {12, 0, 0, "  МОДУЛЬ ИНДИК.V.1", "МОДУЛЬ ИНДИКАЦ.", nullptr, nullptr},
    {13, 1, 4, "  АДРЕС. МЕТКА", "АДРЕС. МЕТКА", "МЕТКА-005:     ", "МЕТКА-005:     "},
    {14, 1, 5, "  ВЕРДА АДРЕС.", "ВЕРДА", "ТАБЛО СВЕТ.", "ТАБЛО СВЕТ."},
    {15, 1, 6, "  ВЕРДА-З  АДРЕС.", "ВЕРДА ЗВУК.", "ТАБЛО СВ.ЗВУК.", "ТАБЛО СВ.ЗВУК."},
    {16, 1, 2, "  ИП-329 ОНДИР", "ИП-329 ОНДИР", "ИП-329 ОНДИР", "ИП-329 ОНДИР"},
    {17, 1, 3, "  КРИНТ-ППУ(ПК)V.2", "ППУ(-ПК) V.2", "ТУШЕНИЕ:", "ТУШЕНИЕ:"},
    {18, 1, 2, "  КРИНТ-1И V.2", "КРИНТ-1И V.2", "КРИНТ-1 : ШС-01", "КРИНТ-1 : ШС-01"},
    {19, 1, 2, "  ТЭФ-1И V.2", "ТЭФ-1И V.2", "ТЭФ-1И : ШС-01 ", "ТЭФ-1И : ШС-01 "},
    {20, 2, 2, "  ТЭФ-2И V.2", "ТЭФ-2И V.2", "ТЭФ-2И : ШС-01 ", "ТЭФ-2И : ШС-02 "},
    {21, 3, 2, "  ТЭФ-3И V.2", "ТЭФ-3И V.2", "ТЭФ-3И : ШС-01 ", "ТЭФ-3И : ШС-03 "},
    {22, 16, 2, "  КРИНТ-16И    V.2", "КРИНТ-16И V.2", "КРИНТ-16: ШС-01", "КРИНТ-16: ШС-16"},
    {23, 8, 2, "  КРИНТ-16И(8) V.2", "КРИНТ-16И V.2", "КРИНТ-16: ШС-01", "КРИНТ-16: ШС-08"},
    {24, 0, 0, "  МОДУЛЬ ИНДИК.V.2", "МОДУЛЬ ИНДИКАЦ.", nullptr, nullptr},
};

} // namespace

TEST(Catalogue, TypesMatchTheirTable)
{
    for (const CatalogueRow& row : Catalogue) {
        const auto code = static_cast<std::uint8_t>(row.code);
        const DeviceInfo* type = FindDeviceType(code);
        ASSERT_NE(type, nullptr) << row.code;
        EXPECT_EQ(DeviceZoneCount(code), row.zones) << row.code;
        // Labels and names are compared with Filled at LabelWidth or NameWidth, and the size check
        // confirms that DeviceLabel itself comes out exactly LabelWidth long.
        EXPECT_EQ(DeviceLabel(code), Filled(row.label, LabelWidth)) << row.code;
        EXPECT_EQ(DeviceLabel(code).size(), LabelWidth) << row.code;

        NodeRecord node;
        InitNodeType(node, *type, 5);
        EXPECT_EQ(node.DeviceType, row.code);
        EXPECT_EQ(node.Name, Filled(row.nodeName, NameWidth)) << row.code;
        EXPECT_EQ(node.Address, 5) << row.code;
        EXPECT_EQ(node.ZoneCount, row.zones) << row.code;
        // Every zone of the new node, not just the first and last, must have the catalogue zone
        // type, no group and a name exactly NameWidth long.
        for (int z = 0; z < row.zones; ++z) {
            EXPECT_EQ(node.Zones[z].Type, row.zoneType) << row.code << " zone " << z;
            EXPECT_EQ(node.Zones[z].Group, NoGroup) << row.code << " zone " << z;
            EXPECT_EQ(node.Zones[z].Name.size(), NameWidth) << row.code << " zone " << z;
        }
        // Codes 12 and 24 have no zones, so their null zone names are never read.
        if (row.zones > 0) {
            EXPECT_EQ(node.Zones[0].Name, Filled(row.firstZone, NameWidth)) << row.code;
            EXPECT_EQ(node.Zones[row.zones - 1].Name, Filled(row.lastZone, NameWidth)) << row.code;
        }
    }
}

TEST(Catalogue, CodesOutsideTheCatalogueHaveNoZonesAndAnUnknownLabel)
{
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        const bool known = std::ranges::any_of(Catalogue, [code](const CatalogueRow& r) { return r.code == code; });
        EXPECT_EQ(FindDeviceType(c) != nullptr, known) << code;
        if (!known) {
            EXPECT_EQ(DeviceZoneCount(c), 0) << code;
            EXPECT_EQ(DeviceLabel(c), Filled("  ??", LabelWidth)) << code;
        }
    }
}

TEST(Catalogue, PickerShowsTheIndicationModulesInFull)
{
    EXPECT_EQ(DevicePickerLabel(12), QString::fromUtf8("  МОДУЛЬ ИНДИКАЦИИ V.1"));
    EXPECT_EQ(DevicePickerLabel(24), QString::fromUtf8("  МОДУЛЬ ИНДИКАЦИИ V.2"));
    // For other codes the picker label is the same as the list label.
    EXPECT_EQ(DevicePickerLabel(1), DeviceLabel(1));
    EXPECT_EQ(DevicePickerLabel(23), DeviceLabel(23));
}
