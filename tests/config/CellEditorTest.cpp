// The КОНФИГ.-1 page's in-place editors, the flash of a cell that may not be edited and the group
// list, driven through the widgets; and the edits that must land in the record they were opened on.
#include "NodePageFixture.h"

#include <QImage>
#include <QPainter>

using namespace Data;

namespace {

// How an editor is closed after its text is typed.
enum class Close { Enter, OtherCell };

struct EditCase {
    const char* what;
    bool zoneGrid;
    int col;
    const char* typed;
    Close close;
    const char* cell; // the cell's text afterwards
    bool marked;      // the cell's user-set mark afterwards
};

} // namespace

class CellEditorTest : public NodePageTest {
protected:
    void SetUp() override
    {
        NodePageTest::SetUp();
        AddTypes({2, 1, 4}); // zones 0..7, 8..23, 24; addresses 1, 2, 3
        ClickCell(form->NodesGrid, 0, 2);
    }
    // The editor that a double click on (col, row) of grid opened, once it has the keyboard.
    QWidget* OpenEditor(StringGrid* grid, int col, int row)
    {
        DoubleClickCell(grid, col, row);
        Advance(100);
        EXPECT_FALSE(form->TimerX1.Enabled()) << "one tick";
        return form->NameEdit->isVisible() ? static_cast<QWidget*>(form->NameEdit)
                                           : static_cast<QWidget*>(form->AddrEdit);
    }
};

TEST_F(CellEditorTest, EditorsOpenOnTheirCellAndCommitByEnterOrByAnotherCell)
{
    const EditCase cases[] = {
        {"node name", false, 2, "Насосная", Close::Enter, "  Насосная       ", false},
        {"node name", false, 2, "Щит 2", Close::OtherCell, "  Щит 2          ", false},
        {"node address", false, 3, "9", Close::Enter, "009", false},
        {"node address", false, 3, "45", Close::OtherCell, "045", false},
        {"zone name", true, 1, "Склад", Close::Enter, "  Склад          ", false},
        {"zone name", true, 1, "Коридор", Close::OtherCell, "  Коридор        ", false},
        {"zone number", true, 4, "250", Close::Enter, "0250", true},
        {"zone number", true, 4, "31", Close::OtherCell, "0031", true},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.close == Close::Enter ? " by Enter" : " by another cell"));
        StringGrid* grid = c.zoneGrid ? form->ZoneGrid : form->NodesGrid;
        const int row = c.zoneGrid ? 3 : 2;
        QWidget* editor = OpenEditor(grid, c.col, row);
        ASSERT_TRUE(editor->isVisible());
        QWidget* keyboard = form->focusWidget(); // the window's focus, whether or not it is active
        EXPECT_TRUE(keyboard == editor || editor->isAncestorOf(keyboard)) << "the keyboard is the editor's";
        const QRect cell = CellOnPage(grid, c.col, row, form->TeTabSheet12);
        EXPECT_LE(std::abs(editor->geometry().bottom() - cell.bottom()), 2) << "laid over the edited row";
        EXPECT_EQ(editor->accessibleName(), grid->Cell(c.col, 0)) << "named by its column's heading";
        if (auto* name = qobject_cast<QLineEdit*>(editor)) {
            EXPECT_EQ(name->selectedText(), name->text()) << "typing replaces the text";
            name->setText(QString::fromUtf8(c.typed));
            c.close == Close::Enter ? PressEnter(name) : ClickCell(grid, 0, c.zoneGrid ? 5 : 1);
        } else {
            SpinText()->selectAll();
            TypeText(form->AddrEdit, QString::fromUtf8(c.typed));
            c.close == Close::Enter ? PressEnter(form->AddrEdit) : ClickCell(grid, 0, c.zoneGrid ? 5 : 1);
        }
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(grid->Cell(c.col, row), QString::fromUtf8(c.cell));
        EXPECT_EQ(CellMarked(grid, c.col, row), c.marked);
        ClickCell(form->NodesGrid, 0, 2);
        form->ShowNodesGrid(); // the model holds what the cell shows
        EXPECT_EQ(grid->Cell(c.col, row), QString::fromUtf8(c.cell));
        EXPECT_EQ(CellMarked(grid, c.col, row), c.marked);
    }
    EXPECT_EQ(Nodes[1].Zones[2].CondNum, 1031);
}

TEST_F(CellEditorTest, NameEditorShowsTheNameWithoutFillingAndKeepsFifteenCharacters)
{
    Nodes[1].Name = QStringLiteral("ABCDEFGHIJKLMNO");
    form->ShowNodesGrid();
    OpenEditor(form->NodesGrid, 2, 2);
    EXPECT_EQ(form->NameEdit->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    form->NameEdit->setText(QStringLiteral("ABC"));
    PressEnter(form->NameEdit);
    EXPECT_EQ(Nodes[1].Name, QStringLiteral("ABC").leftJustified(15));
    OpenEditor(form->NodesGrid, 2, 2);
    EXPECT_EQ(form->NameEdit->text(), QStringLiteral("ABC"));
}

TEST_F(CellEditorTest, NamesTakeOnlyWhatTheCodePageHoldsCutToTheirWidth)
{
    OpenEditor(form->ZoneGrid, 1, 1);
    form->NameEdit->setMaxLength(64); // as if pasted past the field's own limit
    form->NameEdit->setText(QStringLiteral("Зона 😀 ✓ 中 ÄÖ and much more text"));
    PressEnter(form->NameEdit);
    const QString stored = QStringLiteral("Зона ? ? ? ?? a");
    EXPECT_EQ(Nodes[1].Zones[0].Name, stored);
    EXPECT_EQ(ZoneCell(1, 1), QStringLiteral("  ") + stored);
    EXPECT_EQ(TextToLcd(Nodes[1].Zones[0].Name, 15), TextToLcd(stored, 15));
}

TEST_F(CellEditorTest, TypedAddressIsBroughtIntoTheBusRangeAndPastTakenAddresses)
{
    // Other nodes at 1 and 3. What the field holds (the box refuses to let more be typed, so
    // it is set as a whole) is brought into 1 .. 247 and then past the taken addresses.
    const struct {
        const char* held;
        int stored;
    } cases[] = {{"999", 247}, {"0", 247}, {"5", 5}, {"248", 247}, {"3", 2}, {"1", 2}, {"", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        OpenEditor(form->NodesGrid, 3, 2);
        SpinText()->setText(QString::fromUtf8(c.held));
        PressEnter(form->AddrEdit);
        EXPECT_EQ(Nodes[1].Address, c.stored);
        EXPECT_EQ(NodeCell(3, 2), IntToStrZ(static_cast<std::uint16_t>(c.stored), 3));
    }
    // The number editor keeps to 0 .. 999.
    ClickCell(form->ZoneGrid, 4, 1);
    OpenEditor(form->ZoneGrid, 4, 1);
    SpinText()->setText(QStringLiteral("-5"));
    PressEnter(form->AddrEdit);
    EXPECT_EQ(Nodes[1].Zones[0].CondNum, 1000);
}

TEST_F(CellEditorTest, TypeListOpensOnChangeableDevicesAndTakesTheZoneOutOfItsGroup)
{
    Nodes[1].Zones[1].Type = 1;
    Nodes[1].Zones[1].Group = 4;
    form->ShowNodesGrid();
    DoubleClickCell(form->ZoneGrid, 2, 2);
    ASSERT_TRUE(form->TypeBox->isVisible());
    EXPECT_EQ(form->TypeBox->count(), 2);
    EXPECT_EQ(form->TypeBox->item(0)->text(), QStringLiteral("ОХР."));
    EXPECT_EQ(form->TypeBox->currentRow(), 0);
    form->TypeBox->itemClicked(form->TypeBox->item(1));
    EXPECT_FALSE(form->TypeBox->isVisible());
    EXPECT_EQ(Nodes[1].Zones[1].Type, 2);
    EXPECT_EQ(Nodes[1].Zones[1].Group, NoGroup);
    EXPECT_EQ(ZoneCell(2, 2), ZoneTypeText(2));
    EXPECT_EQ(ZoneCell(3, 2), QString());

    DoubleClickCell(form->ZoneGrid, 2, 2);
    form->TypeBox->itemClicked(form->TypeBox->item(0));
    EXPECT_EQ(Nodes[1].Zones[1].Type, 1);
    EXPECT_EQ(Nodes[1].Zones[1].Group, NoGroup) << "back to security: still in no group";
}

TEST_F(CellEditorTest, ReadOnlyCellFlashesOnceAndChangesNothing)
{
    ClickCell(form->NodesGrid, 0, 3); // type 4: its zone type is fixed
    const QStringList model = ModelText();
    DoubleClickCell(form->ZoneGrid, 2, 1);
    EXPECT_FALSE(form->TypeBox->isVisible());
    EXPECT_EQ(ZoneFlash, 1);
    EXPECT_EQ(EditKind, 11);

    // The cell gets a frame of the flash colour around the selection colour, once; the cells
    // painted before it are drawn as ever.
    QImage image(60, 20, QImage::Format_RGB32);
    {
        QPainter p(&image);
        form->ZoneGridDrawCell(p, 0, 0, image.rect(), false);
        EXPECT_EQ(image.pixelColor(0, 0), StringGrid::FixedColor);
        form->ZoneGridDrawCell(p, 1, 1, image.rect(), true);
        EXPECT_EQ(image.pixelColor(0, 0), StringGrid::SelectedColor);
        form->ZoneGridDrawCell(p, 2, 1, image.rect(), true);
    }
    EXPECT_EQ(image.pixelColor(0, 0), QColor(234, 58, 0));
    EXPECT_EQ(image.pixelColor(1, 10), QColor(234, 58, 0));
    EXPECT_EQ(image.pixelColor(3, 3), StringGrid::SelectedColor);
    EXPECT_EQ(ZoneFlash, 0);

    Advance(100);
    EXPECT_EQ(EditKind, 0);
    EXPECT_FALSE(form->TimerX1.Enabled());
    EXPECT_EQ(ModelText(), model);

    // A fire zone belongs to no group: its group cell flashes too.
    DoubleClickCell(form->ZoneGrid, 3, 1);
    EXPECT_EQ(EditKind, 11);
    EXPECT_FALSE(form->GroupGrid->isVisible());
}

TEST_F(CellEditorTest, GroupListChoosesAGroupAndRenamesOne)
{
    Nodes[1].Zones[2].Type = 1;
    form->ShowNodesGrid();
    DoubleClickCell(form->ZoneGrid, 3, 3);
    ASSERT_TRUE(form->GroupGrid->isVisible());
    EXPECT_EQ(ZoneHilite, 1);
    EXPECT_EQ(form->GroupGrid->Row(), 1) << "no group yet";
    EXPECT_EQ(form->GroupGrid->Cell(0, 1), QStringLiteral("<не в группе>"));
    EXPECT_EQ(form->GroupGrid->Cell(1, 5), QString(15, u' ') + GroupNames[3]);
    EXPECT_EQ(form->ZoneGrid->RowCount(), 2);
    EXPECT_EQ(ZoneCell(0, 1), QStringLiteral("0010")) << "only the zone being grouped";

    // Rename group 3, then click another row: the name goes to group 3.
    ClickCell(form->GroupGrid, 1, 5);
    DoubleClickCell(form->GroupGrid, 1, 5);
    Advance(100);
    ASSERT_TRUE(form->NameEdit->isVisible());
    EXPECT_EQ(EditKind, 5);
    EXPECT_EQ(form->NameEdit->accessibleName(), QStringLiteral("НАЗВАНИЕ ГРУППЫ"));
    form->NameEdit->setText(QStringLiteral("Склады"));
    ClickCell(form->GroupGrid, 1, 7);
    EXPECT_FALSE(form->NameEdit->isVisible());
    EXPECT_EQ(GroupNames[3], QStringLiteral("Склады").leftJustified(16));
    EXPECT_EQ(GroupNames[5], QStringLiteral("<НАЗВАНИЕ> : 5  "));
    EXPECT_EQ(form->GroupGrid->Cell(1, 5), QString(15, u' ') + GroupNames[3]);

    // Choose group 0 by a double click in its number column.
    DoubleClickCell(form->GroupGrid, 0, 2);
    EXPECT_FALSE(form->GroupGrid->isVisible());
    EXPECT_EQ(ZoneHilite, 0);
    EXPECT_EQ(Nodes[1].Zones[2].Group, 0);
    EXPECT_EQ(form->ZoneGrid->RowCount(), 17);
    EXPECT_EQ(ZoneCell(3, 3), QStringLiteral("00"));
    EXPECT_EQ(form->ZoneGrid->Row(), 3);

    // Back out of the group: "<не в группе>" stores 253 and shows nothing.
    DoubleClickCell(form->ZoneGrid, 3, 3);
    EXPECT_EQ(form->GroupGrid->Row(), 2);
    DoubleClickCell(form->GroupGrid, 0, 1);
    EXPECT_EQ(Nodes[1].Zones[2].Group, NoGroup);
    EXPECT_EQ(ZoneCell(3, 3), QString());
}

TEST_F(CellEditorTest, OpenEditorLandsInItsOwnRecordBeforeATableOperation)
{
    const struct {
        const char* what;
        std::function<void(TForm1&)> act;
    } operations[] = {
        {"add", [](TForm1& f) { f.Add_Box->findChild<QPushButton*>(QStringLiteral("ADD_Butt_07"))->click(); }},
        {"delete", [](TForm1& f) { f.Del_Butt->trigger(); }},
        {"move up", [](TForm1& f) { f.Up_Butt->trigger(); }},
        {"move down", [](TForm1& f) { f.Down_Butt->trigger(); }},
        {"page change", [](TForm1& f) { f.TePageControl1->setCurrentIndex(0); }},
    };
    for (const auto& op : operations) {
        SCOPED_TRACE(op.what);
        ClearModel();
        AddTypes({2, 1, 4});
        ShowNodePage(*form);
        ClickCell(form->NodesGrid, 0, 2);
        const QString typed = QStringLiteral("Правка");
        OpenEditor(form->NodesGrid, 2, 2);
        form->NameEdit->setText(typed);
        op.act(*form);
        EXPECT_FALSE(form->NameEdit->isVisible());
        int edited = 0;
        for (const NodeRecord& n : NodesInUse())
            edited += n.Name == typed.leftJustified(15);
        EXPECT_EQ(edited, std::string(op.what) == "delete" ? 0 : 1)
            << "the edit lands once, in its own node or nowhere";
        if (std::string(op.what) == "add") {
            EXPECT_EQ(Nodes[1].Name, typed.leftJustified(15));
        }
    }

    // The address editor likewise stores into the node it was opened on.
    ClearModel();
    AddTypes({2, 1, 4});
    ShowNodePage(*form);
    ClickCell(form->NodesGrid, 0, 2);
    OpenEditor(form->NodesGrid, 3, 2);
    SpinText()->setText(QStringLiteral("40"));
    AddTypes({4});
    EXPECT_FALSE(form->AddrEdit->isVisible());
    EXPECT_EQ(Nodes[1].Address, 40);
    EXPECT_EQ(Nodes[2].Address, 2) << "the new node keeps the lowest free address";
}

TEST_F(CellEditorTest, OpenEditorDoesNotWriteIntoALoadedConfiguration)
{
    SampleImage();
    ClearModel();
    AddTypes({2, 1});
    ShowNodePage(*form);
    ClickCell(form->NodesGrid, 0, 2);
    OpenEditor(form->ZoneGrid, 1, 1);
    form->NameEdit->setText(QStringLiteral("Не сюда"));
    ASSERT_EQ(ParseConfigImage(ConfigImage).verdict, ParseResult::Verdict::Taken);
    EXPECT_FALSE(form->NameEdit->isVisible());
    EXPECT_EQ(ModelText(), sampleModel);
}

TEST_F(CellEditorTest, RuleExecutorFollowsItsNodesNewAddress)
{
    // Two extinguishing units at 1 and 2, a rule on the second; the addresses swapped by editing.
    ClearModel();
    AddTypes({5, 5});
    Rule(0, 3, 1, 2);
    ASSERT_EQ(AutoExe[0].NodeAddr, 2);
    ClickCell(form->NodesGrid, 0, 2);
    OpenEditor(form->NodesGrid, 3, 2);
    SpinText()->setText(QStringLiteral("5"));
    PressEnter(form->AddrEdit);
    EXPECT_EQ(AutoExe[0].NodeAddr, 5);
    ClickCell(form->NodesGrid, 0, 1);
    OpenEditor(form->NodesGrid, 3, 1);
    SpinText()->setText(QStringLiteral("2"));
    PressEnter(form->AddrEdit);
    ClickCell(form->NodesGrid, 0, 2);
    OpenEditor(form->NodesGrid, 3, 2);
    SpinText()->setText(QStringLiteral("1"));
    PressEnter(form->AddrEdit);
    ASSERT_EQ(Nodes[0].Address, 2);
    ASSERT_EQ(Nodes[1].Address, 1);
    EXPECT_EQ(AutoExe[0].NodeAddr, 1);

    // Built and parsed back, the rule still drives the second unit.
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    ASSERT_EQ(ParseConfigImage(ConfigImage).verdict, ParseResult::Verdict::Taken);
    ASSERT_EQ(AutoCount, 1);
    EXPECT_EQ(AutoExe[0].ZoneId, 1);
    EXPECT_EQ(AutoExe[0].NodeAddr, 1);
}

TEST_F(CellEditorTest, UnknownTypeFromAnImageCanStillBeEditedAndSaved)
{
    // The image of a panel that holds a device type this program does not know.
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    ConfigImage[Layout::NodeTable + Layout::NodeEntry + 1] = 0x0B;
    ASSERT_EQ(ParseConfigImage(ConfigImage).verdict, ParseResult::Verdict::Taken);
    ClickCell(form->NodesGrid, 0, 2);
    EXPECT_EQ(NodeCell(1, 2), QStringLiteral("  ??").leftJustified(18));
    EXPECT_EQ(form->ZoneGrid->RowCount(), 1);
    form->ZoneGridDblClick();
    EXPECT_FALSE(form->NameEdit->isVisible());
    OpenEditor(form->NodesGrid, 2, 2);
    form->NameEdit->setText(QStringLiteral("Чужой"));
    PressEnter(form->NameEdit);
    ASSERT_EQ(BuildConfigImage(), BuildResult::Built);
    ASSERT_EQ(ParseConfigImage(ConfigImage).verdict, ParseResult::Verdict::Taken);
    EXPECT_EQ(Nodes[1].DeviceType, 0x0B);
    EXPECT_EQ(Nodes[1].Name, ThroughLcd(QStringLiteral("Чужой"), 15));
    EXPECT_EQ(NodeCell(2, 2), QStringLiteral("  ") + Nodes[1].Name);
}
