// The КОНФИГ.-2 page as the user works it: rules made by picking zones and choosing codes, the
// lists per zone type, Esc, the row buttons, the grids' widths, and rules that follow node changes.
#include "AutoPageFixture.h"
#include "ConfigImage.h"
#include "FileDialogSeam.h"
#include "ImageFixture.h"
#include "Texts.h"

#include <QFile>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>

namespace {

// The text a rule-grid cell shows when there is nothing to show, as the lost-zone test expects for
// type, code and empty-side cells.
const QString Empty = QStringLiteral("  -?");

// The eight cells a rule-grid row is expected to show: number, act caption, zone type, event,
// arrow, executor caption, zone type and command. The tests double click columns 1, 3, 5 and 7 to
// edit a row.
QStringList RuleRow(const QString& number, const AutoRecord& act, const AutoRecord& exe)
{
    return {number,
            act.Caption,
            ZoneTypeText(act.ZoneType),
            TriggerText(act.Code),
            QStringLiteral("-->"),
            exe.Caption,
            ZoneTypeText(exe.ZoneType),
            CommandText(exe.Code)};
}

} // namespace

TEST_F(AutoPageTest, ARuleIsMadeByPickingBothZonesAndChoosingEventAndCommand)
{
    AddNodes({1, 5}); // zones 0 to 15 (fire) on node 0; zone 16 (control) on node 1, address 2
    form->AddAuto_Butt->click();
    ASSERT_EQ(Data::AutoCount, 1);
    // The new rule is numbered 00 and shows two empty sides before anything is picked.
    EXPECT_EQ(RowTexts(form->AutoGrid, 1), RuleRow(QStringLiteral("00"), EmptySide(), EmptySide()));

    // Double clicking a side's caption column opens the node and zone pickers. AutoEdit holds the
    // column being edited, here 1 for the act side.
    DoubleClick(form->AutoGrid, 1, 1);
    ASSERT_TRUE(PickersShown());
    EXPECT_EQ(Data::AutoEdit, 1);
    // While picking, the rule grid keeps only its header and the rule being edited.
    EXPECT_EQ(form->AutoGrid->RowCount(), 2);
    // The node picker holds a header and two nodes. The zone picker holds a header and node 0's
    // sixteen zones, so picker row 4 is zone 3.
    EXPECT_EQ(form->AutoNodeGrid->RowCount(), 3);
    EXPECT_EQ(RowTexts(form->AutoNodeGrid, 2), (QStringList{"01", DevicePickerLabel(5), "  ППУ            ", "002"}));
    EXPECT_EQ(form->AutoZoneGrid->RowCount(), 17);
    EXPECT_EQ(form->AutoNodeGrid->Row(), 1); // an empty side opens at node 0, zone 0
    EXPECT_EQ(form->AutoZoneGrid->Row(), 1);
    Click(form->AutoZoneGrid, 1, 4);
    DoubleClick(form->AutoZoneGrid, 1, 4);
    EXPECT_FALSE(PickersShown());
    EXPECT_EQ(Data::AutoEdit, 0);
    EXPECT_EQ(Data::AutoAct[0].ZoneId, 3);
    EXPECT_EQ(Data::AutoAct[0].Caption, QStringLiteral("  0003: ") + Data::Nodes[0].Zones[3].Name);

    DoubleClick(form->AutoGrid, 5, 1);
    ASSERT_TRUE(PickersShown());
    EXPECT_EQ(Data::AutoEdit, 5);
    Click(form->AutoNodeGrid, 1, 2);
    // Zone ids run on across nodes: node 0 holds zones 0 to 15, so node 1's only zone is 16.
    EXPECT_EQ(RowTexts(form->AutoZoneGrid, 1), (QStringList{"0016", "  ТУШЕНИЕ:       ", "     УПР."}));
    DoubleClick(form->AutoNodeGrid, 1, 2); // a node of one zone is picked on the node itself
    EXPECT_FALSE(PickersShown());
    // Picking fills the executor with the zone's type and with its node's type and address.
    const AutoRecord& exe = Data::AutoExe[0];
    EXPECT_EQ(exe.ZoneId, 16);
    EXPECT_EQ(exe.ZoneType, 3);
    EXPECT_EQ(exe.NodeType, 5);
    EXPECT_EQ(exe.NodeAddr, 2);

    DoubleClick(form->AutoGrid, 3, 1);
    ASSERT_FALSE(form->EventBox->isHidden());
    const QRect cell = form->AutoGrid->CellRect(3, 1);
    // The list is laid over the cell being edited, at the cell's top left, mapped into the
    // coordinates of the list's parent.
    EXPECT_EQ(form->EventBox->pos(), form->AutoGrid->viewport()->mapTo(form->EventBox->parentWidget(), cell.topLeft()));
    EXPECT_EQ(form->EventBox->width(), 130);
    EXPECT_EQ(form->EventBox->accessibleName(), QStringLiteral("СОБЫТИЕ")) << "named by its column's heading";
    // This is the list for zone type 2 (see the next test), so item 0 stores code 0.
    EXPECT_EQ(Items(), (QStringList{TriggerText(0), TriggerText(4), TriggerText(2), TriggerText(3)}));
    Choose(0);
    EXPECT_TRUE(form->EventBox->isHidden());
    EXPECT_EQ(Data::AutoAct[0].Code, 0);

    DoubleClick(form->AutoGrid, 7, 1);
    EXPECT_EQ(form->EventBox->accessibleName(), QStringLiteral("ДЕЙСТВИЕ"));
    // The executor's zone type 3 offers the commands 3, 4, 2, 5, 6, so item 1 stores code 4.
    EXPECT_EQ(Items().size(), 5);
    Choose(1); // ОСТАНОВ ТУШЕНИЯ
    EXPECT_EQ(Data::AutoExe[0].Code, 4);
    EXPECT_TRUE(RowComplete(0));
    EXPECT_EQ(RowTexts(form->AutoGrid, 1), RuleRow(QStringLiteral("00"), Data::AutoAct[0], Data::AutoExe[0]));
    EXPECT_EQ(form->AutoGrid->Cell(3, 1), QStringLiteral("  ПОЖАР            "));
    EXPECT_EQ(form->AutoGrid->Cell(7, 1), QStringLiteral("  ОСТАНОВ ТУШЕНИЯ"));
}

TEST_F(AutoPageTest, TheListOffersTheCodesOfTheSidesZoneType)
{
    AddNodes({1});
    form->AddAuto_Butt->click();
    struct Case {
        int col;
        std::uint8_t zoneType;
        std::vector<std::uint8_t> codes;
    };
    // Each case gives a column (3 for the event, 7 for the command), the side's zone type and the
    // codes the list must offer, in order. Zone types 5 and 6 offer no events, 1 and 2 no
    // commands, and 255 neither.
    const Case cases[] = {
        {3, 1, {1, 8, 7, 9, 10, 11}},
        {3, 2, {0, 4, 2, 3}},
        {3, 3, {0, 4, 3, 22, 23, 24, 28, 29}},
        {3, 4, {1, 0, 4, 2, 3}},
        {3, 5, {}},
        {3, 6, {}},
        {3, 255, {}},
        {7, 1, {}},
        {7, 2, {}},
        {7, 3, {3, 4, 2, 5, 6}},
        {7, 4, {17, 18}},
        {7, 5, {7, 12, 13, 14, 15}},
        {7, 6, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {7, 255, {}},
    };
    for (const Case& c : cases) {
        for (bool present : {false, true}) {
            AutoRecord& side = c.col == 3 ? Data::AutoAct[0] : Data::AutoExe[0];
            side.ZoneType = c.zoneType;
            // A present code is set to the list's last code. Code 99 is in no list, so the list
            // opens with nothing chosen.
            side.Code = present && !c.codes.empty() ? c.codes.back() : 99;
            DoubleClick(form->AutoGrid, c.col, 1);
            ASSERT_FALSE(form->EventBox->isHidden());
            QStringList texts;
            for (std::size_t k = 0; k < c.codes.size(); ++k) {
                texts << (c.col == 3 ? TriggerText(c.codes[k]) : CommandText(c.codes[k]));
                // EventCodes maps each list item back to its code, in the order shown.
                EXPECT_EQ(Data::EventCodes[k], c.codes[k]);
            }
            EXPECT_EQ(Items(), texts) << "column " << c.col << " zone type " << int(c.zoneType);
            // The present code is the list's choice; a code the list lacks leaves it unchosen.
            EXPECT_EQ(form->EventBox->ItemIndex(), present && !c.codes.empty() ? int(c.codes.size()) - 1 : -1);
            // Escape closes the list without storing anything, so the side keeps whatever code it
            // had, 99 included.
            Choose(-1); // closed without choosing: nothing stored
            EXPECT_TRUE(form->EventBox->isHidden());
            EXPECT_EQ(side.Code, present && !c.codes.empty() ? c.codes.back() : 99);
        }
    }
}

TEST_F(AutoPageTest, EscapeInAPickerOrInTheRuleGridWhilePickingReturnsToAllRules)
{
    AddNodes({1});
    for (int i = 0; i < 3; ++i)
        form->AddAuto_Butt->click();
    Click(form->AutoGrid, 1, 2);
    // Escape outside picking must neither shrink the grid nor move the selection off rule 1.
    Escape(form->AutoGrid); // not picking: nothing happens
    EXPECT_EQ(form->AutoGrid->RowCount(), 4);
    EXPECT_EQ(Data::AutoRow, 1);
    // Escape sent to any of the three grids ends picking. The full grid returns with rule 1
    // selected again, and no rule changes.
    for (StringGrid* grid : {form->AutoGrid, form->AutoNodeGrid, form->AutoZoneGrid}) {
        Click(form->AutoGrid, 1, 2);
        DoubleClick(form->AutoGrid, 1, 2);
        ASSERT_TRUE(PickersShown());
        const QStringList rules = ModelText();
        Escape(grid);
        EXPECT_FALSE(PickersShown()) << grid->objectName().toStdString();
        EXPECT_EQ(Data::AutoEdit, 0);
        EXPECT_EQ(form->AutoGrid->RowCount(), 4);
        EXPECT_EQ(form->AutoGrid->Row(), 2);
        EXPECT_EQ(ModelText(), rules);
    }
}

TEST_F(AutoPageTest, AClickInTheRuleGridWhilePickingKeepsThePickOnItsRule)
{
    AddNodes({1});
    for (int i = 0; i < 3; ++i)
        form->AddAuto_Butt->click();
    Click(form->AutoGrid, 5, 3);
    DoubleClick(form->AutoGrid, 1, 3);
    ASSERT_TRUE(PickersShown());
    // While picking, the grid shows only rule 2, so a click on its one row leaves AutoRow at rule
    // 2.
    Click(form->AutoGrid, 1, 1); // the only row left shows rule 2
    EXPECT_EQ(Data::AutoRow, 2);
    // Picker row 3 is zone 2. It goes into rule 2, not rule 0, and the full grid returns with rule
    // 2 (row 3) selected.
    DoubleClick(form->AutoZoneGrid, 1, 3);
    EXPECT_EQ(Data::AutoAct[2].ZoneId, 2);
    EXPECT_EQ(Data::AutoAct[0].ZoneId, NoZone);
    EXPECT_EQ(form->AutoGrid->Row(), 3);
}

TEST_F(AutoPageTest, RowButtonsRedrawAtTheSelectedRuleAndAreRefusedWhilePicking)
{
    AddNodes({1});
    form->AddAuto_Butt->click();
    form->AddAuto_Butt->click();
    Data::AutoAct[1].Code = 7; // tells rule 1 from rule 0
    form->ShowAutoGrid(1);
    // Up moves the selected rule 1 above rule 0 and redraws. The rule stays selected, now on row
    // 1.
    form->UpAuto_Butt->click();
    EXPECT_EQ(Data::AutoRow, 0);
    EXPECT_EQ(form->AutoGrid->Row(), 1);
    EXPECT_EQ(form->AutoGrid->Cell(3, 1), TriggerText(7));
    form->UpAuto_Butt->click(); // refused at the top: nothing moves
    EXPECT_EQ(form->AutoGrid->Cell(3, 1), TriggerText(7));
    // Down moves it back, so its code shows on row 2.
    form->DownAuto_Butt->click();
    EXPECT_EQ(form->AutoGrid->Cell(3, 2), TriggerText(7));

    DoubleClick(form->AutoGrid, 1, 2);
    const QStringList before = ModelText();
    // While picking, Add, Delete, Up and Down are all refused. The model, the pickers and the
    // one-row grid stay as they were.
    for (QPushButton* button : {form->AddAuto_Butt, form->DelAuto_Butt, form->UpAuto_Butt, form->DownAuto_Butt})
        button->click();
    EXPECT_EQ(ModelText(), before);
    EXPECT_TRUE(PickersShown());
    EXPECT_EQ(form->AutoGrid->RowCount(), 2);
    Escape(form->AutoNodeGrid);

    form->DelAuto_Butt->click();
    form->DelAuto_Butt->click();
    EXPECT_EQ(Data::AutoCount, 0);
    // With no rules, the grid still keeps one row of eight empty cells under its header.
    EXPECT_EQ(form->AutoGrid->RowCount(), 2);
    EXPECT_EQ(RowTexts(form->AutoGrid, 1), QStringList(8, QString()));
    DoubleClick(form->AutoGrid, 1, 1); // no rules: nothing opens
    EXPECT_FALSE(PickersShown());
}

TEST_F(AutoPageTest, AListOpenWhileTheRulesAreRedrawnIsPutAway)
{
    AddNodes({1, 5});
    Rule(3, 0, 16, 3);
    Rule(4, 0, 16, 3);
    form->ShowAutoGrid(0);
    Click(form->AutoGrid, 7, 1);
    DoubleClick(form->AutoGrid, 7, 1); // the commands of an extinguishing zone
    form->AddAuto_Butt->click();       // a new empty rule 1 is selected
    EXPECT_TRUE(form->EventBox->isHidden());
    // This is the close-up handler, called as the list calls it on closing. It must not write the
    // old list's choice into the rule now selected.
    form->EventBoxCloseUp();
    EXPECT_EQ(Data::AutoExe[1].Code, NotChosen);
}

TEST_F(AutoPageTest, GridWidthsMakeRoomForAScrollBarPast19RulesAnd16Nodes)
{
    // The rule grid is 802 wide for up to 19 rules. At 20 rules a scroll bar shows, and the grid
    // widens by the bar's width as read from the style.
    const int bar = form->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int rules : {19, 20}) {
        Data::AutoCount = static_cast<std::uint8_t>(rules);
        for (int i = 0; i < rules; ++i) {
            Data::AutoAct[i] = EmptySide();
            Data::AutoExe[i] = EmptySide();
        }
        form->ShowAutoGrid(0);
        Settle();
        EXPECT_EQ(form->AutoGrid->width(), 802 + (rules > 19 ? bar : 0)) << rules;
        EXPECT_EQ(form->AutoGrid->verticalScrollBar()->isVisible(), rules > 19) << rules;
    }
    AddNodes({4});
    for (int nodes : {16, 17}) {
        // Type-4 nodes are added until the node picker holds 16 entries, then 17.
        while (Data::NodeCount < nodes)
            ASSERT_EQ(AddNode(4), OpDone);
        Click(form->AutoGrid, 1, 1);
        DoubleClick(form->AutoGrid, 1, 1);
        ASSERT_TRUE(PickersShown());
        Settle();
        EXPECT_EQ(form->AutoGrid->width(), 802); // only the rule being picked for
        // At 17 nodes the picker's scroll bar shows. Column 1 narrows by the bar's width, so the
        // picker stays 401 wide.
        EXPECT_EQ(form->AutoNodeGrid->ColWidth(1), 175 - (nodes > 16 ? bar : 0)) << nodes;
        EXPECT_EQ(form->AutoNodeGrid->width(), 401);
        EXPECT_EQ(form->AutoNodeGrid->verticalScrollBar()->isVisible(), nodes > 16) << nodes;
        Escape(form->AutoNodeGrid);
    }
}

TEST_F(AutoPageTest, RulesFollowNodesInsertedDeletedAndExchanged)
{
    AddNodes({3, 5, 14}); // zones 0 and 1; 2; 3
    // Rule 0 acts on zone 0 for zone 2 on the extinguishing unit. Rule 1 acts on zone 1 for zone 3
    // on the type-14 node.
    Rule(0, 0, 2, 3);
    Rule(1, 4, 3, 12);
    form->ShowAutoGrid(1);
    const auto caption = [](int node, int zone) {
        return ZoneCaption(Data::Nodes[node].Zones[zone].Id, Data::Nodes[node].Zones[zone].Name);
    };
    struct Step {
        const char* what;
        std::function<std::uint8_t()> change;
        int rules;
    };
    // Zone trace: inserting a two-zone node at 1 moves the type-14 zone from 3 to 5. Moving the
    // unit up gives the new node zones 3 and 4 and leaves the type-14 zone at 5. Deleting the unit
    // drops rule 0 and brings the type-14 zone to 4.
    const Step steps[] = {
        {"insert a two-zone node after the first",
         [] {
             Data::CurNode = 0;
             return AddNode(9);
         },
         2},
        {"move the extinguishing unit up",
         [] {
             Data::CurNode = 2;
             return MoveNodeUp();
         },
         2},
        {"delete the extinguishing unit",
         [] {
             Data::CurNode = 1;
             return DeleteNode();
         },
         1},
    };
    for (const Step& step : steps) {
        // The change comes while the user is picking on this page.
        Click(form->AutoGrid, 1, 1);
        DoubleClick(form->AutoGrid, 5, 1);
        ASSERT_TRUE(PickersShown());
        // Each node change comes while picking. It must end the picking and redraw every remaining
        // rule, numbered from 00, with the first row selected.
        ASSERT_EQ(step.change(), OpDone) << step.what;
        EXPECT_FALSE(PickersShown()) << step.what;
        EXPECT_EQ(Data::AutoEdit, 0);
        EXPECT_EQ(Data::AutoCount, step.rules) << step.what;
        EXPECT_EQ(form->AutoGrid->RowCount(), step.rules + 1);
        EXPECT_EQ(form->AutoGrid->Row(), 1);
        for (int row = 0; row < step.rules; ++row)
            EXPECT_EQ(RowTexts(form->AutoGrid, row + 1),
                      RuleRow(IntToStrZ(static_cast<std::uint16_t>(row), 2), Data::AutoAct[row], Data::AutoExe[row]))
                << step.what;
    }
    // What is left: the rule on the annunciator, whose zone id fell by the deleted node's zone.
    ASSERT_EQ(Data::AutoCount, 1);
    EXPECT_EQ(Data::AutoAct[0].ZoneId, 1);
    EXPECT_EQ(Data::AutoExe[0].ZoneId, 4);
    EXPECT_EQ(form->AutoGrid->Cell(1, 1), caption(0, 1));
    EXPECT_EQ(form->AutoGrid->Cell(5, 1), caption(2, 0));
}

TEST_F(AutoPageTest, RulesFromOutsideWithLostZonesAndUnknownCodesOpenSafely)
{
    AddNodes({1, 5});
    Data::AutoCount = 2;
    // The fields, in order, are zone id, caption, node type, zone type, node address and code.
    Data::AutoAct[0] = AutoRecord{300, QStringLiteral("  0300: gone"), 0, 9, 0, 50}; // a zone that is gone
    Data::AutoExe[0] = AutoRecord{NoZone, QStringLiteral("  -?"), 0, 77, 255, 200};  // an empty side
    Data::AutoAct[1] = AutoRecord{5, QStringLiteral("  0005: x"), 0, 2, 0, 0};
    Data::AutoExe[1] = AutoRecord{16, QStringLiteral("  0016: y"), 5, 3, 2, 3};
    form->ShowAutoGrid(0);
    // The lost zone keeps its stored caption, but its zone type 9 and code 50 show as empty. The
    // empty executor shows empty in every cell.
    EXPECT_EQ(RowTexts(form->AutoGrid, 1),
              (QStringList{"00", "  0300: gone", Empty, TriggerText(50), "-->", Empty, Empty, Empty}));
    EXPECT_EQ(TriggerText(50).trimmed(), QStringLiteral("-?"));

    // Neither a lost zone nor an empty side can be found in the pickers, so both open at node 0,
    // zone 0.
    for (int col : {1, 5}) {
        Click(form->AutoGrid, col, 1);
        DoubleClick(form->AutoGrid, col, 1);
        ASSERT_TRUE(PickersShown());
        EXPECT_EQ(form->AutoNodeGrid->Row(), 1) << col; // node 0, zone 0
        EXPECT_EQ(form->AutoZoneGrid->Row(), 1) << col;
        EXPECT_EQ(Data::PickNode, 0);
        EXPECT_EQ(Data::PickZone, 0);
        Escape(form->AutoZoneGrid);
    }
    const QStringList before = ModelText();
    DoubleClick(form->AutoGrid, 3, 1); // a zone type without events: an empty list
    EXPECT_TRUE(Items().isEmpty());
    EXPECT_EQ(form->EventBox->ItemIndex(), -1);
    Choose(-1);
    EXPECT_EQ(ModelText(), before);

    // Counts past the tables: only the tables are shown and picked from.
    Data::AutoCount = 40;
    Data::NodeCount = 40;
    for (int i = 2; i < Data::MaxRules; ++i) {
        Data::AutoAct[i] = EmptySide();
        Data::AutoExe[i] = EmptySide();
    }
    // The grid shows only the table's rules, 33 rows with the header. The requested selection 35
    // is clamped to the last rule shown, 31.
    form->ShowAutoGrid(35);
    EXPECT_EQ(form->AutoGrid->RowCount(), 33);
    EXPECT_EQ(Data::AutoRow, 31);
    DoubleClick(form->AutoGrid, 5, 32);
    ASSERT_TRUE(PickersShown());
    // The node count past the table is clipped the same way, to 32 nodes under the header.
    EXPECT_EQ(form->AutoNodeGrid->RowCount(), 33);
    EXPECT_EQ(form->AutoNodeGrid->Cell(1, 32), DevicePickerLabel(0)); // a node of no known type
    Click(form->AutoNodeGrid, 1, 32);
    EXPECT_EQ(form->AutoZoneGrid->RowCount(), 1); // and no zones
    // With no zone rows, a double click on the header row picks an empty side and closes the
    // pickers.
    DoubleClick(form->AutoZoneGrid, 1, 0);
    EXPECT_EQ(Data::AutoExe[31].ZoneId, NoZone);
    EXPECT_FALSE(PickersShown());
}

TEST_F(AutoPageTest, AnIndicationModuleShowsOneEmptyZoneRowAndPicksAnEmptySide)
{
    // Nodes 0 and 1 are indication modules without zones, so the extinguishing unit's zone is zone
    // 0.
    AddNodes({12, 24, 5});
    Rule(0, 0, 0, 3); // the extinguishing unit's zone 0 on both sides
    form->ShowAutoGrid(0);
    for (int col : {1, 5}) {
        for (int node : {0, 1}) {
            Click(form->AutoGrid, col, 1);
            DoubleClick(form->AutoGrid, col, 1);
            Click(form->AutoNodeGrid, 1, node + 1);
            EXPECT_EQ(form->AutoZoneGrid->RowCount(), 2);
            // An indication module shows one blank zone row. Picking it empties the side and
            // unsets the side's code.
            EXPECT_EQ(RowTexts(form->AutoZoneGrid, 1), QStringList(3, QString()));
            DoubleClick(form->AutoZoneGrid, 1, 1);
            const AutoRecord& side = col == 1 ? Data::AutoAct[0] : Data::AutoExe[0];
            EXPECT_EQ(side.ZoneId, NoZone) << col << " " << node;
            EXPECT_EQ(side.Code, NotChosen);
            // Both sides are reset to a complete rule before the next pick, with the executor on a
            // type-5 node at address 1.
            Data::AutoAct[0] = AutoRecord{0, QStringLiteral("  0000: x"), 0, 3, 0, 0};
            Data::AutoExe[0] = AutoRecord{0, QStringLiteral("  0000: x"), 5, 3, 1, 3};
        }
    }
    // Executors keep the node they last named.
    Click(form->AutoGrid, 5, 1);
    DoubleClick(form->AutoGrid, 5, 1);
    Click(form->AutoNodeGrid, 1, 1);
    DoubleClick(form->AutoZoneGrid, 1, 1);
    EXPECT_EQ(Data::AutoExe[0].NodeType, 5);
    EXPECT_EQ(Data::AutoExe[0].NodeAddr, 1);
}

TEST_F(AutoPageTest, CompleteRulesSurviveBuildAndParseAndShowAtOnceWhenLoaded)
{
    AddNodes({1, 5, 15, 13});
    MakeRule(*form, {0, 3}, 1, {1, 0}, 0); // НОРМА -> ПУСК ТУШЕНИЯ
    MakeRule(*form, {3, 0}, 0, {2, 0}, 9); // a tag's ОХР. ТРЕВОГА -> the sounder's sound
    form->AddAuto_Butt->click();           // left incomplete: not stored
    ASSERT_EQ(Data::AutoCount, 3);
    EXPECT_TRUE(RowComplete(0));
    EXPECT_TRUE(RowComplete(1));
    // In rule 1, item 0 of the tag zone's event list is code 1, and item 9 of the executor's
    // ten-command list is code 16.
    EXPECT_EQ(Data::AutoAct[1].Code, 1);
    EXPECT_EQ(Data::AutoExe[1].Code, 16);

    // Compares the fields that make up each rule and leaves out the captions, which the parse
    // gives back from display codes.
    const auto rules = [] {
        QStringList out;
        for (int i = 0; i < Data::AutoCount; ++i) {
            const AutoRecord& act = Data::AutoAct[i];
            const AutoRecord& exe = Data::AutoExe[i];
            out << QStringLiteral("%1 %2 %3 -> %4 %5 %6 %7 %8")
                       .arg(act.ZoneId)
                       .arg(act.ZoneType)
                       .arg(act.Code)
                       .arg(exe.ZoneId)
                       .arg(exe.ZoneType)
                       .arg(exe.NodeType)
                       .arg(exe.NodeAddr)
                       .arg(exe.Code);
        }
        return out;
    };
    // Only the two complete rules are expected once the image is built.
    const QStringList made = rules().mid(0, 2);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rules.bin"));
    // The file dialog answers with the temporary file, for the save and for the load that follows.
    FileDialogSeam::AnswerHook = [&file](const FileDialog&) { return file; };
    form->Save_ButtBClick(); // builds the image, which drops the incomplete rule
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(rules(), made);
    // The build has already dropped the third rule from the model, and parsing the built image
    // gives the same two rules.
    ASSERT_EQ(ParseConfigImage(Data::ConfigImage).verdict, ParseResult::Verdict::Taken);
    EXPECT_EQ(rules(), made);
    const QStringList parsed = ModelText(); // names as the panel's display codes give them back

    Data::AutoCount = 0;
    form->ShowAutoGrid(0);
    // Loading the file refills the emptied model, and the grid shows both rules at once: three
    // rows with the header.
    form->Load_ButtBClick();
    FileDialogSeam::AnswerHook = nullptr;
    EXPECT_EQ(rules(), made);
    EXPECT_EQ(ModelText(), parsed);
    ASSERT_EQ(form->AutoGrid->RowCount(), 3);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(RowTexts(form->AutoGrid, row + 1),
                  RuleRow(IntToStrZ(static_cast<std::uint16_t>(row), 2), Data::AutoAct[row], Data::AutoExe[row]));
}

TEST_F(AutoPageTest, Screenshots)
{
    AddNodes({1, 5, 15, 13});
    form->resize(form->width(), form->height());
    MakeRule(*form, {0, 3}, 1, {1, 0}, 0);
    MakeRule(*form, {3, 0}, 0, {2, 0}, 9);
    Settle();
    // The directory comes from the KZUL_SCREENSHOTS macro. Three states are saved: the rules, the
    // pickers open on rule 1's executor, and the command list open on rule 0.
    const QString dir = QStringLiteral(KZUL_SCREENSHOTS);
    EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/auto_page_rules.png")));
    Click(form->AutoGrid, 5, 2);
    DoubleClick(form->AutoGrid, 5, 2);
    Click(form->AutoNodeGrid, 1, 1);
    Click(form->AutoZoneGrid, 1, 6);
    Settle();
    EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/auto_page_pickers.png")));
    Escape(form->AutoNodeGrid);
    Click(form->AutoGrid, 7, 1);
    DoubleClick(form->AutoGrid, 7, 1);
    Settle();
    EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/auto_page_list.png")));
}

TEST_F(AutoPageTest, ARuleMovedUpOrDownStaysInView)
{
    AddNodes({1});
    // A full table of rules, each act code set to its own index so the moved rule can be followed.
    Data::AutoCount = Data::MaxRules;
    for (int i = 0; i < Data::MaxRules; ++i) {
        Data::AutoAct[i] = EmptySide();
        Data::AutoExe[i] = EmptySide();
        Data::AutoAct[i].Code = static_cast<std::uint8_t>(i); // tells the rules apart
    }
    form->ShowAutoGrid(0);
    Settle();
    // True when the selected rule's row lies wholly inside the grid's viewport once layout has
    // settled.
    const auto selectedInView = [this] {
        Settle();
        const QRect row = form->AutoGrid->CellRect(0, Data::AutoRow + 1);
        return form->AutoGrid->viewport()->rect().contains(row);
    };
    // Moving rule 0 down MaxRules - 1 times carries it to the last place, with the selection
    // following it. The same number of Up clicks then brings it back to the top.
    for (int step = 0; step < Data::MaxRules - 1; ++step) {
        form->DownAuto_Butt->click();
        ASSERT_TRUE(selectedInView()) << "down to " << Data::AutoRow;
    }
    EXPECT_EQ(Data::AutoAct[Data::MaxRules - 1].Code, 0);
    for (int step = 0; step < Data::MaxRules - 1; ++step) {
        form->UpAuto_Butt->click();
        ASSERT_TRUE(selectedInView()) << "up to " << Data::AutoRow;
    }
    EXPECT_EQ(Data::AutoAct[0].Code, 0);
}
