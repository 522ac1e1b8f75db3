// The automation region: rows, their ready-made requests to the executors, and reading them back.
#include "ImageFixture.h"

#include <memory>

namespace {

using Writes = std::vector<std::pair<int, int>>;

// Flattens the writes for one node type and command into register/value pairs, so a whole list
// compares with one EXPECT_EQ and prints in full when it fails.
Writes WritesOf(std::uint8_t type, std::uint8_t command)
{
    Writes out;
    for (const FrameWrite& w : ActionWrites(type, command))
        out.emplace_back(w.Register, w.Value);
    return out;
}

// Copies n bytes of the image, starting at offset at, as ints, so they compare directly with int
// literals such as 0xFF.
std::vector<int> Bytes(const Image& image, int at, int n)
{
    return {image.begin() + at, image.begin() + at + n};
}

} // namespace

TEST(ActionWrites, EveryCommandOfEveryExecutorType)
{
    struct Case {
        int type;
        int command;
        Writes writes;
    };
    // Each case gives a node type, a command and the writes expected in order. Type 7 start and
    // stop share the first write, register 19 := 0x2351, and differ only in the second. On types 5
    // and 7, commands 5 and 6 write 1 and 0 to a single register.
    const Case cases[] = {
        {5, 2, {{6, 0xAA55}}},
        {5, 3, {{5, 0xAA01}}},
        {5, 4, {{5, 0x5500}}},
        {5, 5, {{4, 1}}},
        {5, 6, {{4, 0}}},
        {7, 2, {{20, 0xAA55}}},
        {7, 3, {{19, 0x2351}, {17, 0xAA01}}},
        {7, 4, {{19, 0x2351}, {17, 0x5500}}},
        {7, 5, {{13, 1}}},
        {7, 6, {{13, 0}}},
        {17, 2, {{7, 0xAA02}}},
        {17, 3, {{6, 0xAA03}}},
        {17, 4, {{6, 0xAA00}}},
        {17, 5, {{4, 0xAA01}}},
        {17, 6, {{4, 0xAA00}}},
        {13, 17, {{4, 0}}},
        {13, 18, {{4, 1}}},
        {14, 7, {{3, 0}}},
        {14, 12, {{3, 6}}},
        {14, 15, {{3, 9}}},
        {15, 7, {{3, 0}}},
        {15, 8, {{3, 2}}},
        {15, 12, {{3, 6}}},
        {15, 16, {{3, 10}}},
        // no action: other commands, other types
        {5, 0, {}},
        {5, 1, {}},
        {5, 7, {}},
        {14, 8, {}},
        {14, 16, {}},
        {15, 17, {}},
        {13, 2, {}},
        {1, 3, {}},
        {12, 7, {}},
    };
    // All cases share this loop, so the type and the command are streamed with each failure to
    // tell them apart.
    for (const Case& c : cases)
        EXPECT_EQ(WritesOf(static_cast<std::uint8_t>(c.type), static_cast<std::uint8_t>(c.command)), c.writes)
            << c.type << ' ' << c.command;
}

// One executor node of each commanded type: zones 0 (a fire module) and 1 .. 6.
class Frames : public ImageTest {
protected:
    void SetUp() override
    {
        ImageTest::SetUp();
        // Zones follow node order: zone 1 is type 5, zone 2 type 7, zone 3 type 13, zone 4 type
        // 14, zone 5 type 15 and zone 6 type 17. The tests below name executors by these zones.
        AddNodes({4, 5, 7, 13, 14, 15, 17});
    }
    // The image of the model, built.
    static const Image& Built()
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_EQ(BuildConfigImage(), BuildResult::Built);
        return Data::ConfigImage;
    }
};

TEST_F(Frames, FramesFollowTheRowsWithoutGaps)
{
    // Zone 1's node gets address 5, so its first frame can be checked byte for byte below.
    Data::Nodes[1].Address = 5;
    Rule(0, 2, 1, 2);  // type 5: one frame
    Rule(0, 3, 2, 4);  // type 7: two frames
    Rule(0, 4, 3, 18); // type 13: one frame
    const Image& image = Built();
    // Three rows are stored, and the layout follows from them. The act codes 2, 3, 4 sit at 12548.
    // Each row's first frame (0, 1, 3) sits at 12580, and its frame count (1, 2, 1) at 12612. Each
    // list is closed by 0xFF. The frames begin at 12644, eight bytes apart.
    EXPECT_EQ(image[12483], 3);
    EXPECT_EQ(Bytes(image, 12548, 3), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Bytes(image, 12580, 4), (std::vector<int>{0, 1, 3, 0xFF}));
    EXPECT_EQ(Bytes(image, 12612, 4), (std::vector<int>{1, 2, 1, 0xFF}));
    // Node address 5, register 6, value 0xAA55 and its CRC, low byte first.
    std::uint8_t frame[8] = {5, 0x06, 0x00, 0x06, 0xAA, 0x55};
    AppendCrc(frame, 6);
    EXPECT_EQ(Bytes(image, 12644, 8), std::vector<int>(frame, frame + 8));
    // Row 1 is a type 7 start, so it owns frames 1 and 2. Only their register and value fields,
    // two bytes into each frame, are compared.
    EXPECT_EQ(Bytes(image, 12652 + 2, 4), (std::vector<int>{0, 19, 0x23, 0x51}));
    EXPECT_EQ(Bytes(image, 12660 + 2, 4), (std::vector<int>{0, 17, 0x55, 0x00}));
    // Frame 3, row 2's only frame, begins with its node's address; the next frame slot is left
    // marked 0xFF.
    EXPECT_EQ(image[12668], Data::Nodes[3].Address);
    EXPECT_EQ(image[12676], 0xFF); // frame 4 is not used
}

TEST_F(Frames, EveryStoredCommandReadsBack)
{
    const struct {
        std::uint16_t zone;
        std::uint8_t command;
    } rules[] = {
        {1, 2}, {1, 3},  {1, 4},  {1, 5}, {1, 6}, {2, 2},  {2, 3}, {2, 4}, {2, 5}, {2, 6}, {3, 17}, {3, 18},
        {4, 7}, {4, 12}, {4, 15}, {5, 7}, {5, 8}, {5, 16}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6},
    };
    // Every rule acts on zone 0 with code 2. The rules are stored in this order, so parsed row i
    // must give back rules[i].
    for (const auto& r : rules)
        Rule(0, 2, r.zone, r.command);
    // A copy of the built image is parsed. The parse must accept it and rebuild one rule per row,
    // in the same order.
    const auto image = std::make_unique<Image>(Built());
    ASSERT_EQ(ParseConfigImage(*image).verdict, ParseResult::Verdict::Taken);
    ASSERT_EQ(Data::AutoCount, std::size(rules));
    for (int i = 0; i < Data::AutoCount; ++i) {
        EXPECT_EQ(Data::AutoExe[i].Code, rules[i].command) << i;
        EXPECT_EQ(Data::AutoExe[i].ZoneId, rules[i].zone) << i;
    }
}

TEST_F(Frames, DecodingReadsRegisterAndValueOnly)
{
    // Row 0 has one frame (frame 0), row 1 has one frame (frame 1), and row 2 has two (frames 2
    // and 3). Each frameAt below points two bytes into its frame.
    Rule(0, 2, 6, 3); // type 17 start: register 6 := 0xAA03
    Rule(0, 2, 2, 5); // type 7 automatic on: register 13 := 1, one frame
    Rule(0, 2, 2, 3); // type 7 start: two frames
    const auto image = std::make_unique<Image>(Built());
    struct Case {
        const char* what;
        int frameAt; // register field of the frame to change
        int reg, value;
        int countAt = 0; // frame count entry to change, with count
        int count = 0;
        int row;
        int command;
    };
    const Case cases[] = {
        {"type 17 takes any start value", 12644 + 2, 6, 0xAA02, 0, 0, 0, 3},
        {"type 17 start at the end of the range", 12644 + 2, 6, 0xAA04, 0, 0, 0, 3},
        {"type 17 beyond the range", 12644 + 2, 6, 0xAA05, 0, 0, 0, 255},
        {"type 7 one frame with register 17", 12652 + 2, 17, 0xAA01, 0, 0, 1, 255},
        {"type 7 told by its second frame", 12668 + 2, 17, 0x5500, 0, 0, 2, 4},
        {"type 7 with one frame reads the first", 12660 + 2, 13, 0, 12614, 1, 2, 6},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy of the built image. Only register and value bytes change
        // and the frame's CRC stays as built, yet the parse still takes the image.
        auto spoiled = std::make_unique<Image>(*image);
        Put(*spoiled, c.frameAt, {c.reg >> 8, c.reg & 0xFF, c.value >> 8, c.value & 0xFF});
        if (c.countAt)
            Put(*spoiled, c.countAt, {c.count});
        ASSERT_EQ(ParseConfigImage(*spoiled).verdict, ParseResult::Verdict::Taken) << c.what;
        // 255 is what a row reads as when its frames match no command. For example, register 6 :=
        // 0xAA05 lies past the start values, and a single register-17 frame on type 7 is not read
        // as a start.
        EXPECT_EQ(Data::AutoExe[c.row].Code, c.command) << c.what;
    }
}

TEST_F(Frames, ARowWithoutActionIsStoredWithoutFramesAndNotTakenBack)
{
    // Type 14 (zone 4) has no command 2, so row 0 gets first frame 0xFF and count 0. Row 1 then
    // begins at frame 0 with one frame.
    Rule(0, 2, 4, 2); // type 14 has no command 2
    Rule(0, 3, 1, 2);
    const Image& image = Built();
    EXPECT_EQ(image[12483], 2);
    EXPECT_EQ(Bytes(image, 12580, 2), (std::vector<int>{0xFF, 0}));
    EXPECT_EQ(Bytes(image, 12612, 2), (std::vector<int>{0xFF, 1}));
    const auto copy = std::make_unique<Image>(image);
    // The parse skips the frameless row, so only row 1 comes back, now as rule 0 with act code 3.
    ASSERT_EQ(ParseConfigImage(*copy).verdict, ParseResult::Verdict::Taken);
    ASSERT_EQ(Data::AutoCount, 1);
    EXPECT_EQ(Data::AutoAct[0].Code, 3);
}

TEST_F(Frames, IncompleteRowsAreDroppedByTheBuild)
{
    Rule(0, 2, 1, 2);
    AddAutoRow(); // no zones, no codes
    Rule(0, 4, 1, 3);
    Data::AutoAct[2].Code = NotChosen;
    Rule(0, 5, 1, 4);
    const Image& image = Built();
    // Row 1 is blank and row 2 has its code unset. The build removes both from the model as well,
    // so four rows become two, and rule 1 is now the one with act code 5.
    ASSERT_EQ(Data::AutoCount, 2);
    EXPECT_EQ(Data::AutoAct[1].Code, 5);
    EXPECT_EQ(image[12483], 2);
    EXPECT_EQ(Bytes(image, 12548, 3), (std::vector<int>{2, 5, 0xFF}));
}
