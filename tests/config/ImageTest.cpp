// Packing the model into the configuration image and back.
#include "Catalogue.h"
#include "FitText.h"
#include "ImageFixture.h"

#include <algorithm>
#include <memory>

namespace {

// The text is read as UTF-8 and passed through FitText at width, which is NameWidth unless another
// width is given.
QString Name(const char* text, int width = NameWidth)
{
    return FitText(QString::fromUtf8(text), width);
}

// Index of the first byte where two images differ, or -1.
int FirstDifference(const Image& a, const Image& b)
{
    // Both images are walked in step. Returning the offset of the first difference names the
    // failing field in a test message, which a bare inequality would not.
    const auto [pa, pb] = std::mismatch(a.begin(), a.end(), b.begin());
    return pa == a.end() ? -1 : static_cast<int>(pa - a.begin());
}

} // namespace

// Four nodes: a one-zone module, a node without zones, a two-zone module and an extinguishing
// unit; zone 0 has the user's number 7, zone 1 is in group 4; one rule starts extinguishing.
class SmallConfig : public ImageTest {
protected:
    void SetUp() override
    {
        ImageTest::SetUp();
        AddNodes({4, 12, 3, 5});
        const char* nodeNames[] = {"PANEL A", "INDICATOR", "MODULE B", "PPU"};
        for (int s = 0; s < 4; ++s) {
            // The addresses become 10, 20, 30 and 40, so each node's address also tells its slot.
            Data::Nodes[s].Address = static_cast<std::uint8_t>(10 * (s + 1));
            Data::Nodes[s].Name = Name(nodeNames[s]);
        }
        Data::Nodes[0].Zones[0].Name = Name("ZONE A");
        Data::Nodes[0].Zones[0].CondNum = 1007;
        Data::Nodes[2].Zones[0].Name = Name("ZONE B1");
        Data::Nodes[2].Zones[0].Group = 4;
        Data::Nodes[2].Zones[1].Name = Name("ZONE B2");
        Data::Nodes[3].Zones[0].Name = Name("PUMP");
        for (int g = 0; g < 10; ++g)
            Data::GroupNames[g] = QStringLiteral("GROUP %1").arg(g);
        // Zone ids run in node order: ZONE A is 0, ZONE B1 and B2 are 1 and 2, and PUMP is 3. The
        // rule makes zone 0's event 2 send command 3 to the pump.
        Rule(0, 2, 3, 3);
    }
};

TEST_F(SmallConfig, LayoutByteByByte)
{
    // The expected image is built from nothing: 0xFF everywhere, a run of 512 bytes of 0xFD from
    // 11811, then only the fields this configuration fills.
    Image expected;
    expected.fill(0xFF);
    std::fill_n(expected.begin() + 11811, 512, 0xFD);
    const auto text = [&expected](int at, const char* s, int width) {
        const QByteArray b = QByteArray(s).leftJustified(width, ' ');
        std::copy(b.begin(), b.end(), expected.begin() + at);
    };
    // Zone names sit in 15-byte fields from offset 0, in id order; node names sit from offset
    // 7680, in slot order.
    text(0, "ZONE A", 15);
    text(15, "ZONE B1", 15);
    text(30, "ZONE B2", 15);
    text(45, "PUMP", 15);
    text(7680, "PANEL A", 15);
    text(7695, "INDICATOR", 15);
    text(7710, "MODULE B", 15);
    text(7725, "PPU", 15);
    // The zone count is stored as a big-endian 16-bit value at 8160; four zones give 0, 4.
    Put(expected, 8160, {0, 4});
    Put(expected, 8162, {2, 1, 10, 2, 1, 30, 2, 2, 30, 3, 1, 40}); // type, number in the node, address
    // The node count comes first, then one pair per node: its address, then its type. Slot 0 gives
    // 10, 4, and slot 1, without zones, gives 20, 12.
    Put(expected, 9698, {4, 10, 4, 20, 12, 30, 3, 40, 5});
    // Zone 0's user number 1007 stands for 7, so it sorts after the default numbers 1, 2 and 3 of
    // zones 1 to 3. The owners below therefore read 1, 2, 3, 0.
    Put(expected, 9763, {0, 1, 0, 2, 0, 3, 0, 7});  // numbers ascending
    Put(expected, 10787, {0, 1, 0, 2, 0, 3, 0, 0}); // their zones
    // One byte per zone: zone 1 carries its group 4, and the other zones keep the 0xFD fill.
    Put(expected, 11811, {253, 4, 253, 253});
    for (int g = 0; g < 10; ++g)
        text(12323 + 16 * g, QStringLiteral("GROUP %1").arg(g).toLatin1().constData(), 16);
    // The rule count is 1. Row 0's first frame index is at 12580 and its frame count at 12612; the
    // frame's own bytes start at 12644, and a 6-byte frame gets its CRC right after it.
    Put(expected, 12483, {1, 0, 0});
    Put(expected, 12548, {2});
    Put(expected, 12580, {0});
    Put(expected, 12612, {1});
    Put(expected, 12644, {40, 0x06, 0x00, 0x05, 0xAA, 0x01});
    AppendCrc(expected.data() + 12644, 6);
    // The image CRC is appended last, over bytes 0 to 12899, so every field above is covered.
    AppendCrc(expected.data(), 12900);

    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    EXPECT_EQ(FirstDifference(Data::ConfigImage, expected), -1);
    EXPECT_TRUE(ImageCrcMatches(Data::ConfigImage));
    EXPECT_EQ(autoGridShown, std::vector<int>{0});
}

TEST_F(ImageTest, NumbersAreSortedWithTheirZones)
{
    // Zones 0, 1 and 2 with zone 0 set to 7: the numbers 1, 2, 7 belong to zones 1, 2, 0.
    AddNodes({9, 4}); // two zones, then one
    Data::Nodes[0].Zones[0].CondNum = 1007;
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    const Image& image = Data::ConfigImage;
    EXPECT_EQ(std::vector<int>(image.begin() + 9763, image.begin() + 9769), (std::vector<int>{0, 1, 0, 2, 0, 7}));
    EXPECT_EQ(std::vector<int>(image.begin() + 10787, image.begin() + 10793), (std::vector<int>{0, 1, 0, 2, 0, 0}));
    // Three zones give three number entries. The 16-bit slot after them stays at the 0xFF fill.
    EXPECT_EQ(image[9769], 0xFF);
}

TEST_F(SmallConfig, DuplicateNumberRefusesAndKeepsImageAndModel)
{
    AddNodes({1}); // zones 4 .. 19
    // Zone 0 moves to number 500. Otherwise its 7 would clash with the default 7 of zone 7 on the
    // new node, and the first build would be refused.
    Data::Nodes[0].Zones[0].CondNum = 1500;
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    const Image before = Data::ConfigImage;
    // Zone 5 keeps its default number 5; zone 9 is given 5 by the user.
    ZoneRecord& zone9 = Data::Nodes[4].Zones[5];
    ASSERT_EQ(zone9.Id, 9);
    zone9.CondNum = 1005;
    AddAutoRow(); // an incomplete row, which a refused build must not drop
    const QStringList model = ModelText();
    // The list is emptied, so the check below proves a refused build does not redraw the rule
    // grid.
    autoGridShown.clear();

    EXPECT_EQ(BuildConfigImage(), BuildResult::DuplicateNumber);
    EXPECT_EQ(FirstDifference(Data::ConfigImage, before), -1);
    EXPECT_EQ(ModelText(), model);
    EXPECT_TRUE(autoGridShown.empty());

    // Two numbers set alike by the user are refused as well.
    zone9.CondNum = 1500;
    EXPECT_EQ(BuildConfigImage(), BuildResult::DuplicateNumber);
}

TEST_F(SmallConfig, RulesNeedingMoreThanTheFrameTableRefuse)
{
    // Each start command of a type 7 unit takes two frames: 16 such rules fill the table.
    Data::AutoCount = 0;
    AddNodes({7});
    // The type 7 unit's zone takes id 4, after SmallConfig's zones 0 to 3.
    const std::uint16_t unit = 4;
    for (int i = 0; i < 16; ++i)
        Rule(0, 2, unit, 3);
    ASSERT_EQ(FramesNeeded(), 32);
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    const Image before = Data::ConfigImage;
    // The last row starts at frame 30 and takes 2, so 30 + 2 ends exactly at the 32-frame table.
    EXPECT_EQ(before[12580 + 15], 30);
    EXPECT_EQ(before[12612 + 15], 2);

    // A seventeenth rule would need 34 frames, two past the table.
    Rule(1, 2, unit, 3);
    AddAutoRow(); // incomplete rows need no frames, and stay
    const QStringList model = ModelText();
    EXPECT_EQ(BuildConfigImage(), BuildResult::TooManyFrames);
    EXPECT_EQ(FirstDifference(Data::ConfigImage, before), -1);
    EXPECT_EQ(ModelText(), model);
}

TEST_F(ImageTest, EmptyConfiguration)
{
    AddAutoRow(); // an empty node table leaves the rows alone
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    EXPECT_EQ(Data::AutoCount, 1);
    Image expected;
    expected.fill(0xFF);
    std::fill_n(expected.begin() + 11811, 512, 0xFD);
    // With no nodes, only the node count and the rule count are written, both 0; the zone count at
    // 8160 stays at the fill.
    Put(expected, 9698, {0});
    Put(expected, 12483, {0});
    AppendCrc(expected.data(), 12900);
    EXPECT_EQ(FirstDifference(Data::ConfigImage, expected), -1);
    EXPECT_EQ(Data::ConfigImage[8160] << 8 | Data::ConfigImage[8161], 0xFFFF);

    // The model is changed after the build, so the parse has to clear what the image does not
    // hold.
    AddNodes({1});
    Rule(0, 2, 1, 3);
    const auto image = std::make_unique<Image>(Data::ConfigImage);
    ASSERT_EQ(ParseConfigImage(*image).verdict, ParseResult::Verdict::Taken);
    EXPECT_EQ(Data::NodeCount, 0);
    EXPECT_EQ(Data::AutoCount, 0);
    for (const QString& g : Data::GroupNames)
        EXPECT_EQ(g, QString(16, u'?'));
}

TEST_F(ImageTest, NodesWithoutZones)
{
    AddNodes({12, 24});
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    const Image& image = Data::ConfigImage;
    // With nodes but no zones, the zone count is written as 0 rather than left at the 0xFFFF fill.
    EXPECT_EQ(image[8160] << 8 | image[8161], 0);
    EXPECT_EQ(image[9698], 2);
    EXPECT_EQ(image[9699 + 1], 12);
    EXPECT_EQ(image[9699 + 3], 24);
    EXPECT_TRUE(std::all_of(image.begin() + 9763, image.begin() + 11811, [](int b) { return b == 0xFF; }));
    // Everything from 13056 to the end stays blank.
    EXPECT_TRUE(std::all_of(image.begin() + 13056, image.end(), [](int b) { return b == 0xFF; }));

    ASSERT_EQ(ParseConfigImage(image).verdict, ParseResult::Verdict::Taken);
    EXPECT_EQ(Data::NodeCount, 2);
    EXPECT_EQ(Data::Nodes[1].DeviceType, 24);
    EXPECT_EQ(ZonesBefore(2), 0);
}

TEST_F(ImageTest, RoundTripBringsBackEveryField)
{
    AddNodes({1, 12, 7, 14, 13, 15});
    Data::Nodes[0].Name = Name("Щит-А'"); // the А is drawn as a Latin A; ' has no code
    Data::Nodes[0].Zones[3].Name = Name("Склад №2");
    Data::Nodes[0].Zones[3].Group = 9;
    Data::Nodes[0].Zones[4].Group = 0;
    // 1999 stands for the user number 999, the highest one stored in this test.
    Data::Nodes[0].Zones[5].CondNum = 1999;
    Data::Nodes[2].Address = 77;
    for (int g = 0; g < 10; ++g)
        Data::GroupNames[g] = QStringLiteral("Этаж %1").arg(g);
    Rule(3, 2, 16, 3);  // type 7: two frames
    Rule(4, 5, 17, 12); // type 14: light
    Rule(5, 3, 18, 18); // type 13: relay closes
    Rule(6, 4, 19, 10); // type 15: light and sound
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);

    // Everything is copied out before Data::Init, because the parse rewrites the same tables.
    std::vector<NodeRecord> nodes(NodesInUse().begin(), NodesInUse().end());
    const auto groups = Data::GroupNames;
    const auto act = Data::AutoAct;
    const auto exe = Data::AutoExe;
    const auto image = std::make_unique<Image>(Data::ConfigImage);
    Data::Init(); // nothing of the old model may help the parse
    // A stray number in the fresh model must be overwritten by the parse, not kept.
    Data::Nodes[0].Zones[6].CondNum = 1234;

    ASSERT_EQ(ParseConfigImage(*image).verdict, ParseResult::Verdict::Taken);
    EXPECT_EQ(Data::Nodes[0].Name, Name("Щит-A?"));
    ASSERT_EQ(Data::NodeCount, nodes.size());
    for (std::size_t s = 0; s < nodes.size(); ++s) {
        const NodeRecord& was = nodes[s];
        NodeRecord& is = Data::Nodes[s];
        EXPECT_EQ(is.DeviceType, was.DeviceType);
        EXPECT_EQ(is.Address, was.Address);
        EXPECT_EQ(is.ZoneCount, was.ZoneCount);
        EXPECT_EQ(is.Name, ThroughLcd(was.Name, NameWidth));
        for (int z = 0; z < was.ZoneCount; ++z) {
            const ZoneRecord& wz = was.Zones[z];
            const ZoneRecord& iz = is.Zones[z];
            EXPECT_EQ(iz.Id, wz.Id);
            EXPECT_EQ(iz.Type, wz.Type);
            EXPECT_EQ(iz.Group, wz.Group);
            EXPECT_EQ(iz.Name, ThroughLcd(wz.Name, NameWidth));
            // Every number taken from an image counts as set by the user.
            EXPECT_EQ(iz.CondNum, wz.CondNum >= 1000 ? wz.CondNum : wz.CondNum + 1000) << s << ' ' << z;
        }
    }
    for (int g = 0; g < 10; ++g)
        EXPECT_EQ(Data::GroupNames[g], ThroughLcd(groups[g], 16));
    ASSERT_EQ(Data::AutoCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Data::AutoAct[i].ZoneId, act[i].ZoneId);
        EXPECT_EQ(Data::AutoAct[i].Code, act[i].Code);
        // The activator side always comes back with ZoneType 2, the value Rule gives it.
        EXPECT_EQ(Data::AutoAct[i].ZoneType, 2);
        EXPECT_EQ(Data::AutoAct[i].Caption, ThroughLcd(act[i].Caption, 23));
        EXPECT_EQ(Data::AutoExe[i].ZoneId, exe[i].ZoneId);
        EXPECT_EQ(Data::AutoExe[i].Code, exe[i].Code);
        EXPECT_EQ(Data::AutoExe[i].NodeType, exe[i].NodeType);
        EXPECT_EQ(Data::AutoExe[i].NodeAddr, exe[i].NodeAddr);
        EXPECT_EQ(Data::AutoExe[i].Caption, ThroughLcd(exe[i].Caption, 23));
    }
    // The executor's ZoneType is set by the parse. Row 1's executor, on a type 14 node, comes back
    // as 5 where Rule had set 3.
    EXPECT_EQ(Data::AutoExe[1].ZoneType, 5);
    EXPECT_EQ(Data::CurNode, 0);
    // A taken parse hides the group grid and shows the node grid once each, and shows the rule
    // grid at row 0.
    EXPECT_EQ(groupGridHidden, 1);
    EXPECT_EQ(nodeGridShown, 1);
    EXPECT_EQ(autoGridShown.back(), 0);

    // Built again from what was read, the image is the same.
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    EXPECT_EQ(FirstDifference(Data::ConfigImage, *image), -1);
}

// Images whose counts do not fit the model's tables are refused whole.
TEST_F(SmallConfig, ImagesThatDoNotFitAreRefusedAndTheModelStays)
{
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    const Image good = Data::ConfigImage;
    // An incomplete row must survive every refused parse below.
    AddAutoRow();
    const QStringList model = ModelText();
    using enum ParseResult::Verdict;
    struct Case {
        const char* what;
        std::function<void(Image&)> spoil;
        ParseResult::Verdict verdict;
        int count;
    };
    // Counts read as 33 or 255 are both past the 32 the tables hold, and count reports the value
    // that was read.
    const Case cases[] = {
        {"blank memory", [](Image& i) { i.fill(0xFF); }, Blank, 0},
        {"33 nodes", [](Image& i) { i[9698] = 33; }, TooManyNodes, 33},
        {"nodes read as 255", [](Image& i) { i[9698] = 255; }, TooManyNodes, 255},
        {"33 rows", [](Image& i) { i[12483] = 33; }, TooManyRows, 33},
        {"rows read as 255", [](Image& i) { i[12483] = 255; }, TooManyRows, 255},
    };
    for (const Case& c : cases) {
        auto image = std::make_unique<Image>(good);
        c.spoil(*image);
        const ParseResult r = ParseConfigImage(*image);
        EXPECT_EQ(r.verdict, c.verdict) << c.what;
        EXPECT_EQ(r.count, c.count) << c.what;
        EXPECT_EQ(ModelText(), model) << c.what;
    }
    // No refused image redraws the node grid.
    EXPECT_EQ(nodeGridShown, 0);
}

TEST_F(SmallConfig, UnknownTypesGetNoZonesAndUnnumberedZonesTheirIds)
{
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    Image image = Data::ConfigImage;
    // Slot 0's type becomes 11, a type the parse gives no zones.
    image[9699 + 1] = 11;                                                // node 0 was a one-zone module
    Put(image, 10787, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}); // no zone has a number entry
    // The model's records still hold a zone count and numbers of their own.
    Data::Nodes[0].ZoneCount = 16;
    Data::Nodes[2].Zones[0].CondNum = 1042;

    ASSERT_EQ(ParseConfigImage(image).verdict, ParseResult::Verdict::Taken);
    EXPECT_EQ(Data::Nodes[0].DeviceType, 11);
    EXPECT_EQ(Data::Nodes[0].ZoneCount, 0);
    EXPECT_TRUE(ZonesOf(Data::Nodes[0]).empty());
    // The zones that follow now start at id 0, with the image's zone entries 0 and 1.
    EXPECT_EQ(Data::Nodes[2].Zones[0].Id, 0);
    EXPECT_EQ(Data::Nodes[2].Zones[0].Name, Name("ZONE A"));
    // With no number entries, each zone's CondNum is its own id, without the 1000 a user number
    // carries.
    EXPECT_EQ(Data::Nodes[2].Zones[0].CondNum, 0);
    EXPECT_EQ(Data::Nodes[2].Zones[1].CondNum, 1);
    EXPECT_EQ(Data::Nodes[3].Zones[0].CondNum, 2);
}

TEST_F(SmallConfig, StoredNumbersAboveTheRangeAreNoNumbers)
{
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    Image image = Data::ConfigImage;
    // In SmallConfig the first number entry belongs to zone 1.
    const int zone = image[10787] << 8 | image[10788]; // the owner of the first number entry
    // 1000 is the first stored value refused. Each refused value leaves the owning zone at its
    // default number, which equals its id.
    for (const int stored : {1000, 0xFC18 /* 64536: would wrap to 0 past the mark */, 0xFFFE}) {
        image[9763] = static_cast<std::uint8_t>(stored >> 8);
        image[9764] = static_cast<std::uint8_t>(stored);
        ASSERT_EQ(ParseConfigImage(image).verdict, ParseResult::Verdict::Taken);
        ASSERT_EQ(FindZoneById(static_cast<std::uint16_t>(zone)), OpDone);
        EXPECT_EQ(Data::Nodes[Data::FoundNode].Zones[Data::FoundZone].CondNum, zone) << stored;
    }
}

TEST_F(SmallConfig, RowsThatNameNoZoneOrLeaveTheFrameTableAreDropped)
{
    // The act codes of rows 0 to 2 become 2, 3 and 4, and the exe codes of rows 1 and 2 become 4
    // and 5, so the surviving rows can be told apart below.
    Rule(1, 3, 3, 4);
    Rule(2, 4, 3, 5);
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    const Image good = Data::ConfigImage;
    struct Case {
        const char* what;
        std::function<void(Image&)> spoil; // on row 1
    };
    const Case cases[] = {
        {"zone id past the zones",
         [](Image& i) {
             // Row 1's activator zone id is set to 4, while only zones 0 to 3 exist.
             Put(i, 12486, {0, 4});
         }},
        {"zone id of 512",
         [](Image& i) {
             Put(i, 12486, {2, 0});
         }},
        {"zone id 0xFFFF",
         [](Image& i) {
             Put(i, 12486, {0xFF, 0xFF});
         }},
        {"frames past the table",
         [](Image& i) {
             // Row 1 starts at frame 31 with two frames, so it runs past the 32-frame table.
             Put(i, 12581, {31});
             Put(i, 12613, {2});
         }},
        {"frame index past the table", [](Image& i) { Put(i, 12581, {32}); }},
        {"no frames",
         [](Image& i) {
             Put(i, 12581, {0xFF});
             Put(i, 12613, {0xFF});
         }},
        {"frame count 0", [](Image& i) { Put(i, 12613, {0}); }},
        {"frame count 3", [](Image& i) { Put(i, 12613, {3}); }},
    };
    for (const Case& c : cases) {
        auto image = std::make_unique<Image>(good);
        c.spoil(*image);
        const ParseResult parsed = ParseConfigImage(*image);
        ASSERT_EQ(parsed.verdict, ParseResult::Verdict::Taken) << c.what;
        EXPECT_EQ(parsed.droppedRows, 1) << c.what;
        // Only row 1 is dropped, and row 2 moves up into its place: the new row 1 carries act code
        // 4 and exe code 5.
        ASSERT_EQ(Data::AutoCount, 2) << c.what;
        EXPECT_EQ(Data::AutoAct[0].Code, 2) << c.what;
        EXPECT_EQ(Data::AutoAct[1].Code, 4) << c.what;
        EXPECT_EQ(Data::AutoExe[1].Code, 5) << c.what;
    }
}
