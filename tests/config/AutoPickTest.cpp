// Taking a picked zone into a rule side: which codes stay, what empties a side, what is copied.
#include "AutoPick.h"
#include "ModelFixture.h"

#include <QStringList>

class ZonePick : public ModelTest {
protected:
    // Nodes: 0 a 16-loop device (zone 0 guard, 1 fire, 2 control, 3 tag, 4 light, 5 light and
    // sound, 6 an unknown type), 1 an indication module without zones, 2 an extinguishing unit.
    void SetUp() override
    {
        ModelTest::SetUp();
        AddNodes({1, 12, 5});
        const std::uint8_t types[] = {1, 2, 3, 4, 5, 6, 9};
        for (std::size_t z = 0; z < std::size(types); ++z)
            Data::Nodes[0].Zones[z].Type = types[z];
        Data::Nodes[0].Zones[4].Name = QStringLiteral("Табло вход 1234");
        Data::Nodes[2].Address = 40;
        Data::AutoCount = 1;
        Data::AutoAct[0] = AutoRecord{20, QStringLiteral("old"), 77, 2, 88, 0};
        Data::AutoExe[0] = AutoRecord{16, QStringLiteral("old"), 5, 3, 3, 2};
    }
};

TEST_F(ZonePick, TheCodeStaysOnlyWhereTheListForTheNewZoneTypeOffersIt)
{
    struct Case {
        RuleSide side;
        int zone; // of node 0
        std::uint8_t code;
        std::uint8_t after;
    };
    const Case cases[] = {
        {RuleSide::Activator, 1, 0, 0},                                      // fire keeps ПОЖАР
        {RuleSide::Activator, 1, 1, 255},                                    // but has no guard alarm
        {RuleSide::Activator, 0, 7, 7},                                      // guard
        {RuleSide::Activator, 0, 0, 255},  {RuleSide::Activator, 2, 29, 29}, // control
        {RuleSide::Activator, 3, 2, 2},                                      // a tag raises what its list offers
        {RuleSide::Activator, 3, 22, 255},                                   // and nothing else
        {RuleSide::Activator, 4, 0, 255},                                    // annunciators raise no event
        {RuleSide::Activator, 5, 4, 255},  {RuleSide::Executor, 2, 6, 6},    // control keeps 2 to 6
        {RuleSide::Executor, 2, 7, 255},   {RuleSide::Executor, 3, 18, 18},  // tag
        {RuleSide::Executor, 3, 16, 255},  {RuleSide::Executor, 4, 15, 15},  // light
        {RuleSide::Executor, 4, 8, 255},   {RuleSide::Executor, 5, 16, 16},  // light and sound
        {RuleSide::Executor, 5, 17, 255},
    };
    for (const Case& c : cases) {
        AutoRecord& side = c.side == RuleSide::Activator ? Data::AutoAct[0] : Data::AutoExe[0];
        side.Code = c.code;
        PickZoneForRule(c.side, 0, 0, c.zone);
        const ZoneRecord& zone = Data::Nodes[0].Zones[c.zone];
        EXPECT_EQ(side.Code, c.after) << "zone " << c.zone << " code " << int(c.code);
        EXPECT_EQ(side.ZoneId, zone.Id);
        EXPECT_EQ(side.ZoneType, zone.Type);
        EXPECT_EQ(side.Caption, ZoneCaption(zone.Id, zone.Name));
    }
    // The activator never takes the node's type or address.
    EXPECT_EQ(Data::AutoAct[0].NodeType, 77);
    EXPECT_EQ(Data::AutoAct[0].NodeAddr, 88);
}

TEST_F(ZonePick, TheCaptionIsTheZoneIdAndItsNameCutTo24Characters)
{
    PickZoneForRule(RuleSide::Executor, 0, 0, 4);
    EXPECT_EQ(Data::AutoExe[0].Caption, QStringLiteral("  0004: Табло вход 1234"));
    Data::Nodes[0].Zones[5].Name = QStringLiteral("ABCDEFGHIJKLMNOPQRST"); // longer than a stored name
    PickZoneForRule(RuleSide::Activator, 0, 0, 5);
    EXPECT_EQ(Data::AutoAct[0].Caption, QStringLiteral("  0005: ABCDEFGHIJKLMNOP"));
}

TEST_F(ZonePick, AnExecutorTakesTheNodeOfAZoneThatTakesCommands)
{
    PickZoneForRule(RuleSide::Executor, 0, 2, 0);
    const AutoRecord& exe = Data::AutoExe[0];
    EXPECT_EQ(exe.ZoneId, 16);
    EXPECT_EQ(exe.NodeType, 5);
    EXPECT_EQ(exe.NodeAddr, 40);
    EXPECT_EQ(exe.Code, 2);
}

TEST_F(ZonePick, APlaceWithoutAZoneOrAZoneWithoutCommandsEmptiesTheSide)
{
    struct Case {
        RuleSide side;
        int node;
        int zone;
    };
    const Case cases[] = {
        {RuleSide::Executor, 0, 0}, // guard zone: no command applies
        {RuleSide::Executor, 0, 1}, // fire zone
        {RuleSide::Executor, 0, 6}, // unknown zone type
        {RuleSide::Executor, 1, 0}, // a node without zones: its first zone slot names nothing
        {RuleSide::Activator, 1, 0}, {RuleSide::Activator, 2, 1}, // past the node's one zone
    };
    for (const Case& c : cases) {
        SetUp();
        AutoRecord& side = c.side == RuleSide::Activator ? Data::AutoAct[0] : Data::AutoExe[0];
        const AutoRecord before = side;
        PickZoneForRule(c.side, 0, c.node, c.zone);
        EXPECT_EQ(side.ZoneId, NoZone) << c.node << ":" << c.zone;
        EXPECT_EQ(side.Caption, QStringLiteral("  -?"));
        EXPECT_EQ(side.ZoneType, NotChosen);
        EXPECT_EQ(side.Code, NotChosen);
        EXPECT_EQ(side.NodeType, before.NodeType); // the node it last named stays
        EXPECT_EQ(side.NodeAddr, before.NodeAddr);
    }
}

TEST_F(ZonePick, IndexesOutsideTheTablesInUseChangeNothing)
{
    const auto rules = [] {
        QStringList out;
        for (const AutoRecord* side : {&Data::AutoAct[0], &Data::AutoExe[0], &Data::AutoAct[1]})
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(side->ZoneId)
                       .arg(side->Caption)
                       .arg(side->ZoneType)
                       .arg(side->Code);
        return out;
    };
    const QStringList before = rules();
    PickZoneForRule(RuleSide::Activator, 1, 0, 0); // no rule 1
    PickZoneForRule(RuleSide::Activator, -1, 0, 0);
    PickZoneForRule(RuleSide::Executor, 0, 3, 0); // no node 3
    PickZoneForRule(RuleSide::Executor, 0, -1, 0);
    Data::NodeCount = 200; // a count past the table
    PickZoneForRule(RuleSide::Executor, 0, 40, 0);
    EXPECT_EQ(rules(), before);
}
