// The model's differences between the editions: event texts, the device types, and a type-24
// node reaching edition 1.04 in an image.
#include "Catalogue.h"
#include "EditionFiles.h"
#include "ModelFixture.h"
#include "PrintQString.h"
#include "TestedEdition.h"
#include "Texts.h"

namespace {

QString Filled(const char* text, int width)
{
    return QString::fromUtf8(text).leftJustified(width, u' ');
}

class EditionModelTest : public ModelTest {};

// Codes 83 and 90 differ by edition, while 84 and 89 are named in both and 91 in neither. Both the
// event and the state texts are checked for each code.
TEST_F(EditionModelTest, CodesEightyThreeAndNinetyAreNamedOnlyByEdition21)
{
    const QString unnamed = Filled("??", 17);
    struct Case {
        std::uint8_t code;
        QString edition21, edition104;
    } cases[] = {
        {83, Filled("ОТКЛЮЧЕНИЕ", 17), unnamed},
        {90, Filled("ЧАСЫ: ОШИБКА", 17), unnamed},
        {84, Filled("ВКЛЮЧЕНИЕ", 17), Filled("ВКЛЮЧЕНИЕ", 17)},
        {89, Filled("ИП НОРМА", 17), Filled("ИП НОРМА", 17)},
        {91, unnamed, unnamed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventText(c.code), ByEdition(c.edition21, c.edition104)) << int(c.code);
        EXPECT_EQ(StateText(c.code), ByEdition(c.edition21, c.edition104)) << int(c.code);
    }
}

TEST_F(EditionModelTest, IndicationModulesByEdition)
{
    // Labels of the node grid and the automation node picker; edition 1.04 has no type 24.
    struct Case {
        std::uint8_t type;
        const char *label21, *picker21, *label104, *picker104;
        std::uint8_t zones;
    } cases[] = {
        {12, "  МОДУЛЬ ИНДИК.V.1", "  МОДУЛЬ ИНДИКАЦИИ V.1", "  МОДУЛЬ ИНДИКАЦИИ", "  МОДУЛЬ ИНДИКАЦИИ", 0},
        {24, "  МОДУЛЬ ИНДИК.V.2", "  МОДУЛЬ ИНДИКАЦИИ V.2", "  ??", "  ??", 0},
        {23, "  КРИНТ-16И(8) V.2", "  КРИНТ-16И(8) V.2", "  КРИНТ-16И(8) V.2", "  КРИНТ-16И(8) V.2", 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceLabel(c.type), Filled(ByEdition(c.label21, c.label104), 18)) << int(c.type);
        EXPECT_EQ(DevicePickerLabel(c.type), Filled(ByEdition(c.picker21, c.picker104), 18)) << int(c.type);
        EXPECT_EQ(DeviceZoneCount(c.type), c.zones) << int(c.type);
        // The type is known unless it is 24 under edition 1.04, so types 12 and 23 must be found
        // in both editions.
        EXPECT_EQ(FindDeviceType(c.type) != nullptr, c.type != 24 || !Edition104) << int(c.type);
    }
}

TEST_F(EditionModelTest, OnlyEdition21AddsATypeTwentyFourNode)
{
    // After the fire panel, type 24 is refused under 1.04 and the count stays at 1. The type-12
    // node added next takes the padded default name and no zones.
    AddNodes({1});
    EXPECT_EQ(AddNode(24), ByEdition(OpDone, OpRefused));
    EXPECT_EQ(Data::NodeCount, ByEdition(2, 1));
    ASSERT_EQ(AddNode(12), OpDone);
    EXPECT_EQ(Data::Nodes[Data::CurNode].Name, Filled("МОДУЛЬ ИНДИКАЦ.", 15));
    EXPECT_EQ(Data::Nodes[Data::CurNode].ZoneCount, 0);
}

TEST_F(EditionModelTest, ATypeTwentyFourNodeFromAnImageHasNoZonesAndKeepsItsType)
{
    // The file is built first, because building leaves its own model behind. The one-node model
    // made next must then be wholly replaced by the file's four nodes.
    const auto file = FileOfEdition21();
    NewModel({4});
    ASSERT_EQ(ParseConfigImage(*file).verdict, ParseResult::Verdict::Taken);
    ASSERT_EQ(Data::NodeCount, 4);
    const int types[] = {1, 24, 12, 14};
    const int zones[] = {16, 0, 0, 1};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(Data::Nodes[n].DeviceType, types[n]) << n;
        EXPECT_EQ(Data::Nodes[n].ZoneCount, zones[n]) << n;
    }
    // The zones after it are numbered on as if it were not there.
    EXPECT_EQ(ZoneIds(3), std::vector<int>{16});
    // Moving and building keep the type byte as it came.
    Data::CurNode = 1;
    // Node 1 (type 24) swaps with the type-12 node, and the light sign's zone stays 16, since
    // neither module has zones.
    ASSERT_EQ(MoveNodeDown(), OpDone);
    EXPECT_EQ(Data::Nodes[2].DeviceType, 24);
    EXPECT_EQ(ZoneIds(3), std::vector<int>{16});
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    // This offset is the type byte of the third node entry, the same place FileOfEdition21 patches
    // for the second entry.
    EXPECT_EQ(Data::ConfigImage[Layout::NodeTable + Layout::NodeEntry * 2 + 1], 24);
}

TEST_F(EditionModelTest, Edition21WritesTheFileThatEdition104IsGiven)
{
    if (Edition104)
        GTEST_SKIP() << "edition 1.04 cannot make a type-24 node";
    const auto file = FileOfEdition21();
    NewModel(Edition21Types);
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    // The fresh save must equal the patched image byte for byte, its CRC included.
    EXPECT_TRUE(Data::ConfigImage == *file);
}

} // namespace
