/*
 * Exercises the node table of the model: adding nodes by type, deleting them, moving them up and
 * down, choosing free addresses and renumbering zones. Zone ids run consecutively across nodes in
 * table order, so every structural change renumbers the zones and shifts the zone ids held in rule
 * rows after the change point. User-set condition numbers must survive each change. Every
 * operation answers OpDone or OpRefused, and a refused one leaves the table and the selection as
 * they were. Each test starts from the fixture's fresh Data::Init with shownRows recording what
 * the page was told to show.
 */
#include "ModelFixture.h"

#include "Catalogue.h"

using Ids = std::vector<int>;

using NodeTable = ModelTest;

// The slot is deliberately dirtied first, so the test proves AddNode overwrites leftovers rather
// than relying on an empty slot.
TEST_F(NodeTable, FirstNodeStartsCleanAtAddressOne)
{
    // Leftovers of a node deleted earlier.
    NodeRecord& slot = Data::Nodes[0];
    slot.Name = QStringLiteral("old");
    slot.Address = 9;
    for (ZoneRecord& zone : slot.Zones) {
        zone.CondNum = 1005;
        zone.Name = QStringLiteral("old");
        zone.Group = 3;
    }

    // Type 2 brings 8 zones. They get ids 0 to 7 and condition numbers equal to their index, while
    // the unused zones 8 to 15 get 0.
    ASSERT_EQ(AddNode(2), OpDone);
    EXPECT_EQ(Data::NodeCount, 1);
    EXPECT_EQ(Data::CurNode, 0);
    EXPECT_EQ(slot.Address, 1);
    EXPECT_EQ(slot.Name, QString::fromUtf8("КРИНТ-16И      "));
    EXPECT_EQ(ZoneIds(0), Range(0, 7));
    for (int z = 0; z < 16; ++z) {
        EXPECT_EQ(slot.Zones[z].CondNum, z < 8 ? z : 0) << z;
        EXPECT_NE(slot.Zones[z].Name, QStringLiteral("old")) << z;
    }
}

TEST_F(NodeTable, FullTableAndUnknownTypesAreRefused)
{
    // Thirty-two additions, alternating types 4 and 12, fill the table.
    for (int i = 0; i < Data::MaxNodes; ++i)
        AddNodes({i % 2 ? 12 : 4});
    Data::CurNode = 5;
    Data::CurZone = 3;
    const std::uint8_t address31 = Data::Nodes[31].Address;

    // The refused add must leave the count, the selection and even the last node's address
    // untouched.
    EXPECT_EQ(AddNode(1), OpRefused);
    EXPECT_EQ(Data::NodeCount, 32);
    EXPECT_EQ(Data::CurNode, 5);
    EXPECT_EQ(Data::CurZone, 3);
    EXPECT_EQ(Data::Nodes[31].Address, address31);

    Data::Init();
    // Each of these types is turned away on an empty table and adds nothing.
    for (int type : {0, 10, 11, 25, 255})
        EXPECT_EQ(AddNode(static_cast<std::uint8_t>(type)), OpRefused) << type;
    EXPECT_EQ(Data::NodeCount, 0);
}

// The address is the lowest one not in use, counted from 1, wherever the node is inserted. For {1,
// 2, 4} that gives 3, for {7, 3} it gives 1, and for 1 to 5 it gives 6.
TEST_F(NodeTable, NewNodeTakesTheLowestFreeAddress)
{
    struct Case {
        Ids addresses;
        int selected;
        int expected;
    };
    const Case cases[] = {
        {{1, 2, 4}, 2, 3},
        {{1, 2, 3, 4, 5}, 0, 6},
        {{1, 2, 3, 4, 5}, 4, 6},
        {{7, 3}, 1, 1},
    };
    for (const Case& c : cases) {
        Data::Init();
        for (std::size_t i = 0; i < c.addresses.size(); ++i) {
            AddNodes({6});
            Data::Nodes[i].Address = static_cast<std::uint8_t>(c.addresses[i]);
        }
        Data::CurNode = c.selected;
        ASSERT_EQ(AddNode(6), OpDone);
        // The new node goes right after the selected one and becomes the selection.
        EXPECT_EQ(Data::CurNode, c.selected + 1);
        EXPECT_EQ(Data::Nodes[Data::CurNode].Address, c.expected) << "after node " << c.selected;
    }
}

// A 16-zone node is inserted between two 8-zone nodes. The first keeps ids 0 to 7, the new node
// takes 8 to 23, and the old second node moves from 8–15 to 24–31. Rule ids of 8 and above shift
// by 16 (8 becomes 24, 15 becomes 31), while 7 and 0 stay put. The executor caption is rebuilt
// with the new id, and the page is told to show row 0.
TEST_F(NodeTable, InsertedNodeShiftsTheZonesAndRulesAfterIt)
{
    AddNodes({2, 2});
    AddRule(7, 8); // last zone of node 0, first of node 1
    AddRule(15, 0);
    Data::CurNode = 0;
    shownRows.clear();

    ASSERT_EQ(AddNode(1), OpDone);
    EXPECT_EQ(Data::CurNode, 1);
    EXPECT_EQ(ZoneIds(0), Range(0, 7));
    EXPECT_EQ(ZoneIds(1), Range(8, 23));
    EXPECT_EQ(ZoneIds(2), Range(24, 31));
    EXPECT_EQ(RuleZoneIds(Data::AutoAct), (Ids{7, 31}));
    EXPECT_EQ(RuleZoneIds(Data::AutoExe), (Ids{24, 0}));
    EXPECT_EQ(Data::AutoExe[0].Caption, QString::fromUtf8("  0024: КРИНТ-16: ШС-01"));
    EXPECT_EQ(shownRows, Ids{0});
}

// Both cases insert at a point with no zone id after it, so nothing shifts, not even the id 40
// that lies past every zone.
TEST_F(NodeTable, NodeAddedWhereNoZoneFollowsShiftsNoRule)
{
    struct Case {
        const char* what;
        std::initializer_list<int> types;
        int selected;
    };
    const Case cases[] = {
        {"after the last node", {2, 2}, 1},
        {"before zoneless nodes only", {2, 12, 24}, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        AddNodes(c.types);
        AddRule(3, 40); // 40 names no zone: only "no zone follows" leaves it as it is
        Data::CurNode = c.selected;
        shownRows.clear();
        ASSERT_EQ(AddNode(8), OpDone) << c.what;
        EXPECT_EQ(RuleZoneIds(Data::AutoAct), Ids{3}) << c.what;
        EXPECT_EQ(RuleZoneIds(Data::AutoExe), Ids{40}) << c.what;
        EXPECT_EQ(shownRows, Ids{0}) << c.what; // the page still closes its pickers and redraws
    }
}

// Type 9 holds ids 0 and 1 and type 8 holds 2 to 5. The zoneless node inserted between them takes
// no id, so neither inserting nor deleting it moves the rule's 4.
TEST_F(NodeTable, ZonelessNodeTakesNoZoneId)
{
    AddNodes({9, 8});
    AddRule(1, 4);
    Data::CurNode = 0;

    ASSERT_EQ(AddNode(12), OpDone);
    EXPECT_TRUE(ZoneIds(1).empty());
    EXPECT_EQ(ZoneIds(2), Range(2, 5));
    EXPECT_EQ(RuleZoneIds(Data::AutoExe), Ids{4});

    ASSERT_EQ(DeleteNode(), OpDone);
    EXPECT_EQ(ZoneIds(1), Range(2, 5));
    EXPECT_EQ(RuleZoneIds(Data::AutoExe), Ids{4});
}

// The steps run in sequence on one table, each starting from the result of the one before. The
// second zone of the user's node keeps 1005 throughout. Its first zone's default number follows
// its id: 3 after a 1-zone node is inserted ahead, 2 after moving up, 3 again after moving down,
// and 1 once the first 2-zone node is deleted.
TEST_F(NodeTable, UserNumbersSurviveEveryTableChange)
{
    AddNodes({3, 3});
    Data::Nodes[1].Zones[1].CondNum = 1005; // zone id 3
    Data::CurNode = 0;

    const struct {
        const char* what;
        std::uint8_t (*op)();
        int node;    // where the 2-zone node with the user number is afterwards
        int firstId; // and its first zone id
    } steps[] = {
        {"insert before",
         [] {
             Data::CurNode = 0;
             return AddNode(4);
         },
         2, 3},
        {"move up",
         [] {
             Data::CurNode = 2;
             return MoveNodeUp();
         },
         1, 2},
        {"move down",
         [] {
             Data::CurNode = 1;
             return MoveNodeDown();
         },
         2, 3},
        {"delete before",
         [] {
             Data::CurNode = 0;
             return DeleteNode();
         },
         1, 1},
    };
    for (const auto& step : steps) {
        ASSERT_EQ(step.op(), OpDone) << step.what;
        const NodeRecord& node = Data::Nodes[step.node];
        EXPECT_EQ(node.Zones[0].CondNum, step.firstId) << step.what;
        EXPECT_EQ(node.Zones[1].CondNum, 1005) << step.what;
        EXPECT_EQ(node.Zones[1].Id, step.firstId + 1) << step.what;
    }
}

// Deleting a node that is not last lets the following node slide into its index. Deleting the last
// node selects the one before it. The zone selection returns to 0 unless the table becomes empty.
TEST_F(NodeTable, DeleteSelectsTheFollowingOrThePreviousNode)
{
    struct Case {
        int nodes;
        int selected;
        int selectedAfter;
    };
    const Case cases[] = {{3, 2, 1}, {3, 0, 0}, {3, 1, 1}, {1, 0, 0}};
    for (const Case& c : cases) {
        SetUp();
        for (int i = 0; i < c.nodes; ++i)
            AddNodes({6});
        Data::CurNode = c.selected;
        const int followingAddress = Data::Nodes[c.selected + 1].Address;
        Data::CurZone = 1;
        ASSERT_EQ(DeleteNode(), OpDone);
        EXPECT_EQ(Data::NodeCount, c.nodes - 1);
        EXPECT_EQ(Data::CurNode, c.selectedAfter);
        if (c.selected < c.nodes - 1) {
            EXPECT_EQ(Data::Nodes[Data::CurNode].Address, followingAddress);
        }
        EXPECT_EQ(Data::CurZone, c.nodes > 1 ? 0 : 1) << "an empty table keeps the zone selection";
    }
    // The last case leaves the table empty, so this delete has nothing to remove.
    EXPECT_EQ(DeleteNode(), OpRefused);
}

// Each refused move leaves the node and zone selection as they were and asks the page to show no
// row.
TEST_F(NodeTable, MovesAtTheEndsAreRefusedAndChangeNothing)
{
    struct Case {
        const char* what;
        int nodes;
        int selected;
        std::uint8_t (*op)();
    };
    const Case cases[] = {
        {"first up", 3, 0, MoveNodeUp},
        {"last down", 3, 2, MoveNodeDown},
        {"up in an empty table", 0, 0, MoveNodeUp},
        {"down in an empty table", 0, 0, MoveNodeDown},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int i = 0; i < c.nodes; ++i)
            AddNodes({1});
        AddRule(0, 17);
        Data::CurNode = c.selected;
        Data::CurZone = 4;
        Data::AutoRow = 0;
        shownRows.clear();
        EXPECT_EQ(c.op(), OpRefused) << c.what;
        EXPECT_EQ(Data::CurNode, c.selected) << c.what;
        EXPECT_EQ(Data::CurZone, 4) << c.what;
        EXPECT_TRUE(shownRows.empty()) << c.what;
    }
}

// The 2-zone node moves above the 16-zone node and takes ids 0–1, pushing the other to 2–17. The
// 16-zone node is then moved down past the zoneless node and keeps 2–17, because no zones lie
// between them.
TEST_F(NodeTable, MovedNodeStaysSelected)
{
    AddNodes({1, 3, 12});
    Data::CurNode = 1;
    Data::CurZone = 1;
    ASSERT_EQ(MoveNodeUp(), OpDone);
    EXPECT_EQ(Data::CurNode, 0);
    EXPECT_EQ(Data::Nodes[0].DeviceType, 3);
    EXPECT_EQ(ZoneIds(0), Range(0, 1));
    EXPECT_EQ(ZoneIds(1), Range(2, 17));
    EXPECT_EQ(Data::CurZone, 0);

    Data::CurNode = 1;
    ASSERT_EQ(MoveNodeDown(), OpDone);
    EXPECT_EQ(Data::CurNode, 2);
    EXPECT_EQ(Data::Nodes[2].DeviceType, 1);
    EXPECT_EQ(ZoneIds(2), Range(2, 17));
}

// The selected node sits at 10, and the search steps from the typed address away from 10 while
// addresses are taken. For example, 11 with 11 and 12 taken gives 13, and 5 with 4 and 5 taken
// gives 3. When no free address turns up in that direction, 10 itself comes back, as with 2 when 1
// and 2 are taken.
TEST_F(NodeTable, NextFreeAddressStepsAwayFromTheOwnAddress)
{
    struct Case {
        Ids others;
        int typed;
        int expected;
    };
    const Case cases[] = {
        {{11, 12}, 11, 13}, {{4, 5}, 5, 3}, {{11, 12}, 10, 10}, {{246, 247}, 246, 10},
        {{1, 2}, 2, 10},    {{10}, 10, 10}, // a node sharing the own address counts as the node itself
        {{10, 11}, 11, 12}, {{}, 200, 200},
    };
    for (const Case& c : cases) {
        Data::Init();
        AddNodes({6});
        Data::Nodes[0].Address = 10;
        for (int address : c.others) {
            AddNodes({6});
            Data::Nodes[Data::CurNode].Address = static_cast<std::uint8_t>(address);
        }
        Data::CurNode = 0;
        EXPECT_EQ(NextFreeAddress(static_cast<std::uint8_t>(c.typed)), c.expected) << "typed " << c.typed;
    }
    Data::Init();
    EXPECT_EQ(NextFreeAddress(17), 17) << "empty table";
}

// A count of 255, as read from outside, must be treated as the 32-entry table. Renumbering stops
// at node 31 (ids 496 to 511), id 512 is not found, and deleting node 31 leaves 31 nodes with node
// 30 selected.
TEST_F(NodeTable, NodeCountFromOutsideNeverReachesPastTheTable)
{
    for (int i = 0; i < Data::MaxNodes; ++i)
        AddNodes({1});
    Data::NodeCount = 255; // as an image's filler byte would say

    RenumberZones();
    EXPECT_EQ(ZoneIds(31), Range(496, 511));
    EXPECT_EQ(AddNode(1), OpRefused);
    EXPECT_EQ(FindZoneById(512), OpRefused);
    Data::CurNode = 31;
    ASSERT_EQ(DeleteNode(), OpDone);
    EXPECT_EQ(Data::NodeCount, 31);
    EXPECT_EQ(Data::CurNode, 30);
}

// The zone count comes from the device type, not from the stored ZoneCount. The unknown type 11
// therefore gets no ids, and the next node starts at 0.
TEST_F(NodeTable, UnknownTypeFromAnImageHasNoZones)
{
    AddNodes({3, 3});
    Data::Nodes[0].DeviceType = 11;
    Data::Nodes[0].ZoneCount = 16; // left over; the type decides
    RenumberZones();
    EXPECT_TRUE(ZoneIds(0).empty());
    EXPECT_EQ(ZoneIds(1), Range(0, 1));
}
