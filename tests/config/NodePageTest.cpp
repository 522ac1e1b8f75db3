// The КОНФИГ.-1 page's grids, device panel and node buttons, driven through the widgets.
#include "NodePageFixture.h"

#include <QImage>
#include <QPainter>
#include <QStyle>

using namespace Data;

namespace {

// One device button: its object name, caption, tooltip, the text it puts in the node grid's type
// column, and the zone grid's row count with the heading included.
struct ButtonCase {
    const char* name;
    const char* caption;
    const char* hint;
    const char* label;
    int zoneRows; // of the zone grid with the new node selected
};

// In object-name order. Clicking them one after another appends each node after the one added
// before it.
const ButtonCase Buttons[] = {
    {"ADD_Butt_01", "КРИНТ-16И:/16", "ID прибора = 0x01", "  КРИНТ-16И : 16ШС", 17},
    {"ADD_Butt_02", "КРИНТ-16И:/8", "ID прибора = 0x02", "  КРИНТ-16И :  8ШС", 9},
    {"ADD_Butt_03", "КРИНТ-4И:/4", "ID прибора = 0x08", "  КРИНТ-4И  :  4ШС", 5},
    {"ADD_Butt_04", "КРИНТ-4И:/2", "ID прибора = 0x09", "  КРИНТ-4И  :  2ШС", 3},
    {"ADD_Butt_05", "КРИНТ-ППУ", "ID прибора = 0x05", "  КРИНТ-ППУ", 2},
    {"ADD_Butt_06", "КРИНТ-ППУ-ПК", "ID прибора = 0x07", "  КРИНТ-ППУ-ПК", 2},
    {"ADD_Butt_07", "ТЭФ-1И", "ID модуля = 0x04", "  ТЭФ-1И", 2},
    {"ADD_Butt_08", "ТЭФ-2И", "ID модуля = 0x03", "  ТЭФ-2И", 3},
    {"ADD_Butt_09", "ВЕРДА-А", "ID оповещателя = 0x0E", "  ВЕРДА АДРЕС.", 2},
    {"ADD_Butt_10", "ВЕРДА-З-А", "ID оповещателя = 0x0F", "  ВЕРДА-З  АДРЕС.", 2},
    {"ADD_Butt_11", "КРИНТ-1И", "ID прибора = 0x06", "  КРИНТ-1И", 2},
    {"ADD_Butt_12", "КРИНТ - МА", "ID модуля = 0x0D", "  АДРЕС. МЕТКА", 2},
    {"ADD_Butt_13", "КРИНТ - МИ", "ID модуля = 0x0C", "  МОДУЛЬ ИНДИК.V.1", 2},
    {"ADD_Butt_14", "ОНДИР-Exd", "ID извещателя = 0x10", "  ИП-329 ОНДИР", 2},
    {"ADD_Butt_15", "КРИНТ-ППУ(-ПК) V.2", "ID прибора = 0x11", "  КРИНТ-ППУ(ПК)V.2", 2},
    {"ADD_Butt_16", "КРИНТ-1И V.2", "ID устройства = 0x12", "  КРИНТ-1И V.2", 2},
    {"ADD_Butt_17", "ТЭФ-1И V.2", "ID модуля = 0x13", "  ТЭФ-1И V.2", 2},
    {"ADD_Butt_18", "ТЭФ-2И V.2", "ID модуля = 0x14", "  ТЭФ-2И V.2", 3},
    {"ADD_Butt_19", "ТЭФ-3И V.2", "ID модуля = 0x15", "  ТЭФ-3И V.2", 4},
    {"ADD_Butt_20", "КРИНТ-16И:/16 V.2", "ID прибора = 0x16", "  КРИНТ-16И    V.2", 17},
    {"ADD_Butt_21", "КРИНТ-16И:/8 V.2", "ID прибора = 0x17", "  КРИНТ-16И(8) V.2", 9},
    {"ADD_Butt_22", "КРИНТ - МИ V.2", "ID модуля = 0x18", "  МОДУЛЬ ИНДИК.V.2", 2},
};

// The colours a cell was painted with, by the grid's own drawing handler.
QImage PaintCell(const std::function<void(QPainter&, const QRect&)>& draw)
{
    // The grey background means any other colour found afterwards can only have come from the draw
    // call.
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter p(&image);
    draw(p, image.rect());
    return image;
}

// Exact colour match over every pixel, stopping at the first hit.
bool HasColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

// With no nodes each grid still shows its heading and one blank row. Clicks on those blank rows
// must change neither the column, the name editor, the flash counter nor the table.
TEST_F(NodePageTest, EmptyTableShowsOneEmptyRowInEachGridAndIgnoresClicks)
{
    form->ShowNodesGrid();
    EXPECT_EQ(GridText(form->NodesGrid), (QStringList{"|ТИП ПРИБОРА|НАЗВАНИЕ|АДРЕС", "|||"}));
    EXPECT_EQ(GridText(form->ZoneGrid).mid(1), QStringList{"||||"});
    EXPECT_EQ(form->NodesGrid->Row(), 1);
    CfgCol = 0;
    DoubleClickCell(form->NodesGrid, 2, 1);
    EXPECT_EQ(CfgCol, 0) << "no node: the select event does nothing";
    DoubleClickCell(form->ZoneGrid, 1, 1);
    EXPECT_FALSE(form->NameEdit->isVisible());
    EXPECT_EQ(ZoneFlash, 0);
    EXPECT_EQ(NodeCount, 0);
}

TEST_F(NodePageTest, EveryDeviceButtonAddsItsTypeAfterTheSelectedNode)
{
    // Node i ends up in row i + 1. Its address is i + 1 because addresses 1 to i are already
    // taken, and the zone grid follows the new selection with row 1 selected.
    for (std::size_t i = 0; i < std::size(Buttons); ++i) {
        const ButtonCase& c = Buttons[i];
        SCOPED_TRACE(c.name);
        QPushButton* button = Button(c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(c.hint));
        button->click();
        const int row = static_cast<int>(i) + 1;
        EXPECT_EQ(CurNode, row - 1);
        EXPECT_EQ(form->NodesGrid->Row(), row);
        EXPECT_EQ(NodeCell(0, row), IntToStrZ(static_cast<std::uint16_t>(i), 2));
        EXPECT_EQ(NodeCell(1, row), QString::fromUtf8(c.label).leftJustified(18));
        EXPECT_EQ(NodeCell(2, row), QStringLiteral("  ") + Nodes[i].Name);
        EXPECT_EQ(NodeCell(3, row), IntToStrZ(static_cast<std::uint16_t>(row), 3)) << "the lowest free address";
        EXPECT_EQ(form->ZoneGrid->RowCount(), c.zoneRows);
        EXPECT_EQ(form->ZoneGrid->Row(), 1);
    }
    // No buttons beyond the ones listed above.
    EXPECT_EQ(form->Add_Box->findChildren<QPushButton*>().size(), std::size(Buttons));
}

// Type 2 takes ids 0 to 7, so the two zones of type 9 are 8 and 9. Group 0 shows as 00 while the
// default group leaves the cell empty. The user-set 1005 shows as 0005 with the mark, whereas the
// default number simply repeats the id.
TEST_F(NodePageTest, ZoneRowsShowIdsNamesTypesGroupsAndNumbers)
{
    AddTypes({2, 9});
    Nodes[1].Zones[0].Group = 0;
    Nodes[1].Zones[1].CondNum = 1005;
    Nodes[1].Zones[0].Type = 1;
    form->ShowNodesGrid();
    EXPECT_EQ(GridText(form->ZoneGrid),
              (QStringList{QStringLiteral("№|НАЗВАНИЕ|ТИП|ГРУППА|УСЛ. № ЗОНЫ"),
                           QStringLiteral("0008|  КРИНТ-4 : ШС-01|") + ZoneTypeText(1) + QStringLiteral("|00|0008"),
                           QStringLiteral("0009|  КРИНТ-4 : ШС-02|") + ZoneTypeText(2) + QStringLiteral("||0005*")}));

    // A user-set number is drawn blue and bold, a default one black.
    const auto draw = [this](int row) {
        // Column 4 is the zone number column.
        return PaintCell([this, row](QPainter& p, const QRect& r) { form->ZoneGridDrawCell(p, 4, row, r, false); });
    };
    EXPECT_TRUE(HasColour(draw(2), QColor(0, 0, 255)));
    EXPECT_FALSE(HasColour(draw(1), QColor(0, 0, 255)));
    EXPECT_TRUE(HasColour(draw(1), QColor(Qt::black)));
}

TEST_F(NodePageTest, NodeWithoutZonesShowsAnEmptyRowAndUnknownTypeOnlyTheHeading)
{
    AddTypes({12});
    EXPECT_EQ(form->ZoneGrid->RowCount(), 2);
    EXPECT_EQ(GridText(form->ZoneGrid)[1], QStringLiteral("||||"));

    // A configuration image may bring a type this program does not know.
    Nodes[0].DeviceType = 0x30;
    form->ShowNodesGrid();
    EXPECT_EQ(NodeCell(1, 1), QStringLiteral("  ??").leftJustified(18));
    EXPECT_EQ(form->ZoneGrid->RowCount(), 1);
    form->ZoneGridDblClick(); // nothing to edit, nothing to flash
    EXPECT_EQ(ZoneFlash, 0);
    EXPECT_FALSE(form->TimerX1.Enabled());
}

// Types 4, 3 and 12 receive addresses 1, 2 and 3. Moving the last node up keeps its address 003
// and keeps it selected in row 2. Clicking row 3 selects the 2-zone node, whose second zone has id
// 0002 because the 1-zone node holds 0 and the zoneless node holds none.
TEST_F(NodePageTest, DeleteAndMoveRedrawOrRefuseSilently)
{
    AddTypes({4, 3, 12});
    const auto names = [this] {
        QStringList out;
        for (int row = 1; row < form->NodesGrid->RowCount(); ++row)
            out << NodeCell(1, row).trimmed() + u'@' + NodeCell(3, row);
        return out;
    };
    EXPECT_EQ(names(), (QStringList{"ТЭФ-1И@001", "ТЭФ-2И@002", "МОДУЛЬ ИНДИК.V.1@003"}));
    const QStringList before = GridText(form->NodesGrid);
    form->Down_Butt->trigger(); // the last node: refused
    EXPECT_EQ(GridText(form->NodesGrid), before);

    form->Up_Butt->trigger();
    EXPECT_EQ(names(), (QStringList{"ТЭФ-1И@001", "МОДУЛЬ ИНДИК.V.1@003", "ТЭФ-2И@002"}));
    EXPECT_EQ(form->NodesGrid->Row(), 2);
    EXPECT_EQ(form->ZoneGrid->RowCount(), 2);

    ClickCell(form->NodesGrid, 1, 3);
    EXPECT_EQ(CurNode, 2);
    EXPECT_EQ(GridText(form->ZoneGrid)[2].left(4), QStringLiteral("0002"));
    form->Del_Butt->trigger(); // the last node: the one before is selected
    EXPECT_EQ(names(), (QStringList{"ТЭФ-1И@001", "МОДУЛЬ ИНДИК.V.1@003"}));
    EXPECT_EQ(form->NodesGrid->Row(), 2);
    form->Del_Butt->trigger();
    form->Del_Butt->trigger();
    EXPECT_EQ(GridText(form->NodesGrid)[1], QStringLiteral("|||"));
    form->Del_Butt->trigger(); // empty: refused
    EXPECT_EQ(NodeCount, 0);
}

// Node 0 is selected and its zone row 5 clicked, which makes CurZone 4. Clicking that same node
// again in another column only updates the column. Picking node 1 resets the zone to 0 and shows
// that node's single zone.
TEST_F(NodePageTest, SelectingANodeFollowsWithTheZoneGridOnlyWhenTheNodeChanges)
{
    AddTypes({2, 4});
    ClickCell(form->NodesGrid, 0, 1);
    ClickCell(form->ZoneGrid, 1, 5);
    EXPECT_EQ(CurZone, 4);
    EXPECT_EQ(ZoneRow, 5);
    ClickCell(form->NodesGrid, 2, 1); // the same node: the zone stays
    EXPECT_EQ(CurZone, 4);
    EXPECT_EQ(CfgCol, 2);
    ClickCell(form->NodesGrid, 3, 2);
    EXPECT_EQ(CurNode, 1);
    EXPECT_EQ(CurZone, 0);
    EXPECT_EQ(form->ZoneGrid->RowCount(), 2);
}

// Sixteen nodes fit at width 358. The seventeenth needs a scroll bar, and the grid widens by
// exactly its extent, shrinking back once a node is deleted.
TEST_F(NodePageTest, SeventeenthNodeWidensTheGridByTheScrollBar)
{
    for (int i = 0; i < 16; ++i)
        AddTypes({12});
    EXPECT_EQ(form->NodesGrid->width(), 358);
    AddTypes({12});
    EXPECT_EQ(form->NodesGrid->width(), 358 + form->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    form->Del_Butt->trigger();
    EXPECT_EQ(form->NodesGrid->width(), 358);
}

// With 16 rows in view, adding after the bottom visible row scrolls by one. Moving the top visible
// node up from row 5 to row 4 likewise scrolls the view up by one.
TEST_F(NodePageTest, SelectionComesIntoViewOneRowAtATime)
{
    for (int i = 0; i < 20; ++i)
        AddTypes({12});
    // The last row in view (16 rows) is selected; a node added there scrolls by exactly one row.
    form->NodesGrid->SetTopRow(1);
    ClickCell(form->NodesGrid, 0, 16);
    ASSERT_EQ(form->NodesGrid->TopRow(), 1);
    AddTypes({4});
    EXPECT_EQ(CurNode, 16);
    EXPECT_EQ(form->NodesGrid->TopRow(), 2);

    // The top row in view moved up by one: the view follows it up by one.
    form->NodesGrid->SetTopRow(5);
    ClickCell(form->NodesGrid, 0, 5);
    ASSERT_EQ(form->NodesGrid->TopRow(), 5);
    form->Up_Butt->trigger();
    EXPECT_EQ(CurNode, 3);
    EXPECT_EQ(form->NodesGrid->TopRow(), 4);
}

// The device box is shown only on this page. Hiding it reveals Add_Butt_00 in its place, and
// triggering that button swaps the two back.
TEST_F(NodePageTest, DeviceBoxFollowsThePageAndTheAddButtonBringsItBack)
{
    EXPECT_TRUE(form->Add_Box->isVisible());
    EXPECT_FALSE(form->Add_Butt_00->isVisible());
    form->TePageControl1->setCurrentIndex(0);
    EXPECT_FALSE(form->Add_Box->isVisible());
    form->TePageControl1->setCurrentWidget(form->TeTabSheet12);
    EXPECT_TRUE(form->Add_Box->isVisible());

    form->HideDeviceBox(); // as a transfer command does
    EXPECT_FALSE(form->Add_Box->isVisible());
    EXPECT_TRUE(form->Add_Butt_00->isVisible());
    form->Add_Butt_00->trigger();
    EXPECT_TRUE(form->Add_Box->isVisible());
    EXPECT_FALSE(form->Add_Butt_00->isVisible());
}

// Each toolbar button's accessible name must equal its action's tooltip.
TEST_F(NodePageTest, ToolBarButtonsCarryTheirHintsAsAccessibleNames)
{
    const char* const names[] = {"Up_Butt", "Down_Butt", "Del_Butt"};
    const char* const hints[] = {"Сдвинуть вверх", "Сдвинуть вниз", "Удалить"};
    for (int i = 0; i < 3; ++i) {
        auto* action = form->findChild<QAction*>(QString::fromLatin1(names[i]));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->toolTip(), QString::fromUtf8(hints[i]));
        EXPECT_EQ(form->TeToolBar1->widgetForAction(action)->accessibleName(), QString::fromUtf8(hints[i]));
    }
}

// Parsing the image must refresh both grids with no further ShowNodesGrid call. The result is four
// nodes below the heading, the first selected, and its 16 zones shown, including a marked user
// number.
TEST_F(NodePageTest, ReadOrLoadedConfigurationShowsAtOnceWithTheFirstNodeSelected)
{
    SampleImage();
    OtherModel();
    form->ShowNodesGrid();
    ASSERT_EQ(ParseConfigImage(ConfigImage).verdict, ParseResult::Verdict::Taken);
    EXPECT_EQ(form->NodesGrid->RowCount(), 5);
    EXPECT_EQ(form->NodesGrid->Row(), 1);
    EXPECT_EQ(NodeCell(1, 2), DeviceLabel(12));
    EXPECT_EQ(form->ZoneGrid->RowCount(), 17);
    EXPECT_EQ(ZoneCell(4, 3), QStringLiteral("0300"));
    EXPECT_TRUE(CellMarked(form->ZoneGrid, 4, 3));
    EXPECT_EQ(ZoneCell(3, 4), QStringLiteral("02"));
}
