/*
 * Exercises the automation rule table, whose rows pair an activator in Data::AutoAct with an
 * executor in Data::AutoExe at the same index, counted by Data::AutoCount and selected by
 * Data::AutoRow. The row operations return OpDone or OpRefused, and a refusal must leave both the
 * rows and the selection as they were. Later tests build nodes with AddNodes, whose zones take
 * consecutive ids across the nodes in table order. They then check that deleting or exchanging
 * nodes renumbers the rule sides' zone ids and rebuilds their captions.
 */
#include "ModelFixture.h"

using Ids = std::vector<int>;

class RuleTable : public ModelTest {
protected:
    // count rules whose activator codes are 0, 1, 2 ... so that rows can be told apart
    static void MakeRows(int count, int selected)
    {
        for (int i = 0; i < count; ++i) {
            // The activator's zone id also equals i. Every executor has the same node type, zone
            // type, address and code, so only its zone id 100 + i tells executor rows apart.
            Data::AutoAct[i] = AutoRecord{static_cast<std::uint16_t>(i), {}, 0, 2, 0, static_cast<std::uint8_t>(i)};
            Data::AutoExe[i] = AutoRecord{static_cast<std::uint16_t>(100 + i), {}, 5, 3, 9, 3};
        }
        Data::AutoCount = static_cast<std::uint8_t>(count);
        // The selection is stored as given, even past the count, so a test can start from a stale
        // selection.
        Data::AutoRow = selected;
    }

    static Ids RowTags()
    {
        Ids tags;
        // Rows are read only up to AutoCount, so rows past the count never show up in the tags.
        for (int row = 0; row < Data::AutoCount; ++row)
            tags.push_back(Data::AutoAct[row].Code);
        return tags;
    }

    static void ExpectEmptySide(const AutoRecord& side, bool executor)
    {
        EXPECT_EQ(side.ZoneId, NoZone);
        EXPECT_EQ(side.Caption, QStringLiteral("  -?"));
        EXPECT_EQ(side.ZoneType, NotChosen);
        EXPECT_EQ(side.Code, NotChosen);
        // Only the executor side is expected to clear its node address; the activator's node
        // fields go unchecked here.
        if (executor) {
            EXPECT_EQ(side.NodeAddr, NotChosen);
        }
    }
};

TEST_F(RuleTable, AddInsertsAnEmptyRowAfterTheSelectedOne)
{
    struct Case {
        int rows;
        int selected;
        int selectedAfter;
        Ids tags; // 255: the new row
    };
    // For example, with five rows and row 2 selected, the new row goes in at 3 and takes the
    // selection, pushing old rows 3 and 4 down to 4 and 5. In an empty table it becomes row 0.
    const Case cases[] = {
        {0, 0, 0, {255}},
        {3, 2, 3, {0, 1, 2, 255}},
        {5, 2, 3, {0, 1, 2, 255, 3, 4}},
    };
    for (const Case& c : cases) {
        MakeRows(c.rows, c.selected);
        ASSERT_EQ(AddAutoRow(), OpDone);
        EXPECT_EQ(Data::AutoRow, c.selectedAfter);
        EXPECT_EQ(RowTags(), c.tags);
        ExpectEmptySide(Data::AutoAct[Data::AutoRow], false);
        ExpectEmptySide(Data::AutoExe[Data::AutoRow], true);
    }
}

TEST_F(RuleTable, DeleteSelectsTheFollowingOrThePreviousRow)
{
    struct Case {
        int rows;
        int selected;
        int selectedAfter;
        Ids tags;
    };
    // Deleting the last of five rows (4) moves the selection back to 3. Deleting row 1 keeps the
    // selection at 1, which now holds the row that followed it. Deleting the only row leaves an
    // empty table with the selection at 0.
    const Case cases[] = {
        {5, 4, 3, {0, 1, 2, 3}},
        {5, 1, 1, {0, 2, 3, 4}},
        {1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        MakeRows(c.rows, c.selected);
        ASSERT_EQ(DeleteAutoRow(), OpDone);
        EXPECT_EQ(Data::AutoRow, c.selectedAfter);
        EXPECT_EQ(RowTags(), c.tags);
    }
}

TEST_F(RuleTable, MovesExchangeBothSides)
{
    MakeRows(3, 1);
    ASSERT_EQ(MoveAutoRowUp(), OpDone);
    EXPECT_EQ(Data::AutoRow, 0);
    EXPECT_EQ(RowTags(), (Ids{1, 0, 2}));
    // The executor ids 100 + i move with the activator tags, so both sides of a row travel
    // together.
    EXPECT_EQ(RuleZoneIds(Data::AutoExe), (Ids{101, 100, 102}));

    Data::AutoRow = 1;
    ASSERT_EQ(MoveAutoRowDown(), OpDone);
    EXPECT_EQ(Data::AutoRow, 2);
    EXPECT_EQ(RowTags(), (Ids{1, 2, 0}));
    EXPECT_EQ(RuleZoneIds(Data::AutoExe), (Ids{101, 102, 100}));
}

TEST_F(RuleTable, RefusalsChangeNothing)
{
    bool pickerShown = false;
    // The row operations ask the page through NodePickerShown, and while it reports true each of
    // them refuses.
    AutoPage.NodePickerShown = [&pickerShown] { return pickerShown; };
    struct Case {
        const char* what;
        int rows;
        int selected;
        bool picker;
        std::uint8_t (*op)();
    };
    const Case cases[] = {
        {"add to a full table", 32, 4, false, AddAutoRow},
        {"add while picking", 3, 1, true, AddAutoRow},
        {"delete while picking", 3, 1, true, DeleteAutoRow},
        {"up while picking", 3, 1, true, MoveAutoRowUp},
        {"down while picking", 3, 1, true, MoveAutoRowDown},
        {"delete from an empty table", 0, 0, false, DeleteAutoRow},
        {"first row up", 3, 0, false, MoveAutoRowUp},
        {"last row down", 3, 2, false, MoveAutoRowDown},
        {"down in an empty table", 0, 0, false, MoveAutoRowDown},
        // A selection left behind by rows dropped or reloaded under it.
        {"add below a stale selection", 1, 31, false, AddAutoRow},
        {"delete a stale selection", 2, 5, false, DeleteAutoRow},
        {"stale selection up", 2, 9, false, MoveAutoRowUp},
        {"stale selection down", 2, 40, false, MoveAutoRowDown},
        {"up in an empty table", 0, 3, false, MoveAutoRowUp},
    };
    for (const Case& c : cases) {
        MakeRows(c.rows, c.selected);
        pickerShown = c.picker;
        const Ids before = RowTags();
        EXPECT_EQ(c.op(), OpRefused) << c.what;
        EXPECT_EQ(Data::AutoRow, c.selected) << c.what;
        EXPECT_EQ(RowTags(), before) << c.what;
    }
}

TEST_F(RuleTable, FindZoneByIdSkipsNodesWithoutZones)
{
    EXPECT_EQ(FindZoneById(0), OpRefused) << "empty node table";

    // Types 4, 12 and 3 have 1, 0 and 2 zones, giving id 0 on node 0, none on node 1, and ids 1
    // and 2 on node 2. Id 2 is therefore zone 1 of node 2.
    AddNodes({4, 12, 3});
    Data::FoundNode = Data::FoundZone = 7;
    ASSERT_EQ(FindZoneById(2), OpDone);
    EXPECT_EQ(Data::FoundNode, 2);
    EXPECT_EQ(Data::FoundZone, 1);

    // A failed search still writes 0 into both found indexes.
    Data::FoundNode = Data::FoundZone = 7;
    EXPECT_EQ(FindZoneById(3), OpRefused);
    EXPECT_EQ(Data::FoundNode, 0);
    EXPECT_EQ(Data::FoundZone, 0);
}

TEST_F(RuleTable, CaptionsNameTheZoneByIdAndName)
{
    // Type 4 gives node 0 zone id 0 and type 1 gives node 1 ids 1 to 16, so id 3 is node 1's zone
    // 2 and id 4 its zone 3.
    AddNodes({4, 1});
    Data::Nodes[1].Zones[2].Name = QString::fromUtf8("СКЛАД №2 ВХОД  ");
    MakeRows(1, 0);
    Data::AutoAct[0].ZoneId = 3;
    Data::AutoExe[0].ZoneId = 500; // no such zone
    Data::AutoExe[0].Caption = QStringLiteral("kept");
    Data::Nodes[1].Zones[3].Name = QString::fromUtf8("ОЧЕНЬ ДЛИННОЕ ИМЯ ЗОНЫ"); // longer than a name may be

    SetActivatorCaption(0);
    SetExecutorCaption(0);
    EXPECT_EQ(Data::AutoAct[0].Caption, QString::fromUtf8("  0003: СКЛАД №2 ВХОД  "));
    // An id that names no zone leaves the old caption untouched.
    EXPECT_EQ(Data::AutoExe[0].Caption, QStringLiteral("kept"));

    Data::AutoAct[0].ZoneId = 4;
    SetActivatorCaption(0);
    // The caption is cut to 24 characters. The 8-character prefix "  0004: " leaves 16 for the
    // name, while the 15-character name of zone 2 fit whole in 23.
    EXPECT_EQ(Data::AutoAct[0].Caption, QString::fromUtf8("  0004: ОЧЕНЬ ДЛИННОЕ ИМ"));
}

TEST_F(RuleTable, DropsKeepTheOrderOfTheRemainingRows)
{
    MakeRows(6, 4);
    Data::AutoAct[0].ZoneId = NoZone;
    Data::AutoExe[1].ZoneId = NoZone;
    Data::AutoExe[2].Code = NotChosen;
    Data::AutoAct[3].ZoneId = NoZone;
    Data::AutoAct[5].Code = NotChosen;

    // Rows 0, 1 and 3 go because one of their sides has NoZone. Rows 2, 4 and 5 remain in order,
    // and row 5's tag is its NotChosen activator code.
    DropRowsWithoutZone();
    EXPECT_EQ(RowTags(), (Ids{2, 4, NotChosen}));
    // Row 2 (executor code NotChosen) and row 5 (activator code NotChosen) go too, so a missing
    // code on either side drops the row.
    DropRowsWithoutAction();
    EXPECT_EQ(RowTags(), Ids{4});
    EXPECT_EQ(Data::AutoRow, 4) << "the selection is the caller's business";
}

TEST_F(RuleTable, DeletingANodeRemovesItsRulesAndLowersLaterZones)
{
    AddNodes({3, 8, 9}); // zones 0-1, 2-5, 6-7
    AddRule(0, 6);       // on node 0 and node 2
    AddRule(3, 7);       // activator on the node to delete
    AddRule(6, 1);
    AddRule(1, 4); // executor on the node to delete
    AddRule(7, 0);
    Data::AutoExe[4].ZoneId = NoZone; // an incomplete row goes as well
    Data::AutoRow = 3;
    Data::CurNode = 1;
    shownRows.clear();

    // Node 1 holds zones 2 to 5, so the rules on 3 and 4 go, and row 4 goes for its missing
    // executor. The surviving zone 6 drops by node 1's four zones to 2, and the captions are
    // rebuilt from the zones' new places.
    ASSERT_EQ(DeleteNode(), OpDone);
    EXPECT_EQ(RuleZoneIds(Data::AutoAct), (Ids{0, 2}));
    EXPECT_EQ(RuleZoneIds(Data::AutoExe), (Ids{2, 1}));
    EXPECT_EQ(Data::AutoExe[0].Caption, QString::fromUtf8("  0002: КРИНТ-4 : ШС-01"));
    EXPECT_EQ(Data::AutoAct[1].Caption, QString::fromUtf8("  0002: КРИНТ-4 : ШС-01"));
    EXPECT_EQ(Data::AutoExe[1].Caption, QString::fromUtf8("  0001: ТЭФ-2И : ШС-02 "));
    EXPECT_EQ(Data::AutoExe[0].NodeAddr, 9) << "rows keep the executor's node as copied";
    // The selection returns to row 0, and only that row is reported as shown through shownRows.
    EXPECT_EQ(Data::AutoRow, 0);
    EXPECT_EQ(shownRows, Ids{0});
}

TEST_F(RuleTable, ExchangingA16ZoneNodeWithA2ZoneNode)
{
    AddNodes({1, 3, 4}); // zones 0-15, 16-17, 18
    AddRule(16, 3);
    AddRule(18, 17);
    Data::CurNode = 0;
    shownRows.clear();

    // Swapping node 0 (16 zones) with node 1 (2 zones) gives the old node 1's zones ids 0 and 1
    // and the old node 0's ids 2 to 17. So 16 becomes 0, 17 becomes 1 and 3 becomes 5, while 18 on
    // node 2 keeps its id.
    ASSERT_EQ(MoveNodeDown(), OpDone);
    EXPECT_EQ(RuleZoneIds(Data::AutoAct), (Ids{0, 18}));
    EXPECT_EQ(RuleZoneIds(Data::AutoExe), (Ids{5, 1}));
    EXPECT_EQ(Data::AutoAct[0].Caption, QString::fromUtf8("  0000: ТЭФ-2И : ШС-01 "));
    EXPECT_EQ(Data::AutoExe[0].Caption, QString::fromUtf8("  0005: КРИНТ-16: ШС-04"));
    EXPECT_EQ(shownRows, Ids{0});

    ASSERT_EQ(MoveNodeUp(), OpDone); // and back
    EXPECT_EQ(RuleZoneIds(Data::AutoAct), (Ids{16, 18}));
    EXPECT_EQ(RuleZoneIds(Data::AutoExe), (Ids{3, 17}));
}

TEST_F(RuleTable, ExchangeWithANodeWithoutZonesChangesNoId)
{
    AddNodes({8, 12, 3});
    AddRule(2, 4);
    Data::CurNode = 0;
    // A node without zones takes no ids, so after the swap the four zones of type 8 still start at
    // 0.
    ASSERT_EQ(MoveNodeDown(), OpDone);
    EXPECT_EQ(RuleZoneIds(Data::AutoAct), Ids{2});
    EXPECT_EQ(RuleZoneIds(Data::AutoExe), Ids{4});
}

TEST_F(RuleTable, ExchangeWithoutRowsLeavesThePageAlone)
{
    AddNodes({1, 3});
    Data::AutoRow = 0;
    shownRows.clear();
    Data::CurNode = 0;
    ASSERT_EQ(MoveNodeDown(), OpDone);
    // With no rule rows, FixRowsAfterNodeSwap refuses and no row is reported as shown.
    EXPECT_EQ(FixRowsAfterNodeSwap(1), OpRefused);
    EXPECT_TRUE(shownRows.empty());
}

TEST_F(RuleTable, RowCountFromOutsideNeverReachesPastTheTable)
{
    MakeRows(32, 0);
    // A count past the table's 32 rows is held to 32. Add refuses as on a full table, and dropping
    // row 31 leaves 31 rows.
    Data::AutoCount = 255;
    EXPECT_EQ(AddAutoRow(), OpRefused);
    Data::AutoAct[31].ZoneId = NoZone;
    DropRowsWithoutZone();
    EXPECT_EQ(Data::AutoCount, 31);
}
