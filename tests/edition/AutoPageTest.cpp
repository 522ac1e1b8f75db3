// The КОНФИГ.-2 page of each edition: the indication modules in the pickers, and the activator
// picked on a module without zones.
#include "AutoPageFixture.h"
#include "EditionFiles.h"
#include "ImageFixture.h"
#include "TestedEdition.h"
#include "Texts.h"

namespace {

class EditionAutoPageTest : public AutoPageTest {
protected:
    void SetUp() override
    {
        AutoPageTest::SetUp();
        const auto file = FileOfEdition21(); // nodes 1, 24, 12, 14
        ASSERT_EQ(ParseConfigImage(*file).verdict, ParseResult::Verdict::Taken);
        Rule(0, 0, 16, 8); // fire panel zone 0 sets the light sign going
        form->ShowAutoGrid(0);
    }
    // Opens the pickers for the rule's side in col and picks node.
    void PickNode(int col, int node)
    {
        Click(form->AutoGrid, col, 1);
        DoubleClick(form->AutoGrid, col, 1);
        ASSERT_TRUE(PickersShown());
        Click(form->AutoNodeGrid, 1, node + 1);
    }
};

TEST_F(EditionAutoPageTest, ModulesInTheNodePickerAndTheirZoneRows)
{
    PickNode(1, 0);
    EXPECT_EQ(form->AutoNodeGrid->Cell(1, 2).trimmed(),
              ByEdition(QStringLiteral("МОДУЛЬ ИНДИКАЦИИ V.2"), QStringLiteral("??")));
    EXPECT_EQ(form->AutoNodeGrid->Cell(1, 3).trimmed(),
              ByEdition(QStringLiteral("МОДУЛЬ ИНДИКАЦИИ V.1"), QStringLiteral("МОДУЛЬ ИНДИКАЦИИ")));
    Click(form->AutoNodeGrid, 1, 2); // type 24: one empty row in edition 2.1, the heading alone in 1.04
    EXPECT_EQ(form->AutoZoneGrid->RowCount(), ByEdition(2, 1));
    Click(form->AutoNodeGrid, 1, 3); // type 12: one empty row in both
    EXPECT_EQ(form->AutoZoneGrid->RowCount(), 2);
    EXPECT_EQ(RowTexts(form->AutoZoneGrid, 1), QStringList(3, QString()));
}

TEST_F(EditionAutoPageTest, AnActivatorPickedOnATypeTwelveModuleIsEmpty)
{
    PickNode(1, 2);
    DoubleClick(form->AutoZoneGrid, 1, 1);
    EXPECT_FALSE(PickersShown());
    EXPECT_EQ(Data::AutoAct[0].ZoneId, NoZone);
    EXPECT_EQ(Data::AutoAct[0].ZoneType, 255);
    EXPECT_EQ(Data::AutoAct[0].Code, NotChosen);
    const QStringList row = RowTexts(form->AutoGrid, 1);
    EXPECT_EQ(row[1], QStringLiteral("  -?"));
    EXPECT_EQ(row[2], QStringLiteral("  -?"));
    EXPECT_EQ(row[3], QStringLiteral("  -?").leftJustified(19));
    // Its executor stays as it was.
    EXPECT_EQ(Data::AutoExe[0].ZoneId, 16);
    EXPECT_EQ(Data::AutoExe[0].NodeType, 14);
}

} // namespace
