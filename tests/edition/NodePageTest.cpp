// The КОНФИГ.-1 page of each edition: its device buttons, and a configuration file of the other
// edition, with a type-24 node, loaded, shown, edited, saved and written to the panel.
#include "EditionFiles.h"
#include "FileDialogSeam.h"
#include "NodePageFixture.h"
#include "TestedEdition.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>

#include <map>
#include <string>

using namespace Data;

namespace {

class EditionNodePageTest : public NodePageTest {
protected:
    void SetUp() override
    {
        NodePageTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        FileDialogSeam::AnswerHook = [this](const FileDialog&) { return path; };
    }
    void Load(const Image& image)
    {
        path = dir.filePath(QStringLiteral("other.bin"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char*>(image.data()), ConfigImageSize), ConfigImageSize);
        file.close();
        Click("Load_ButtB");
    }
    QByteArray Saved()
    {
        path = dir.filePath(QStringLiteral("saved.bin"));
        Click("Save_ButtB");
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(EditionNodePageTest, EachKnownTypeHasItsButtonAndNoOtherButtonIsThere)
{
    // Add_Box of edition 1.04 lacks the type-24 button, and the buttons right of it move over.
    struct Place {
        const char* name;
        int left21, left104;
    } places[] = {
        {"ADD_Butt_17", 528, 536}, {"ADD_Butt_18", 528, 536}, {"ADD_Butt_19", 528, 536},
        {"ADD_Butt_16", 624, 632}, {"ADD_Butt_20", 624, 632}, {"ADD_Butt_21", 624, 632},
    };
    for (const Place& p : places) {
        QPushButton* button = Button(p.name);
        ASSERT_NE(button, nullptr) << p.name;
        EXPECT_EQ(button->x(), ByEdition(p.left21, p.left104)) << p.name;
    }
    const QList<QPushButton*> buttons =
        form->Add_Box->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^ADD_Butt_[0-9]+$")));
    EXPECT_EQ(buttons.size(), ByEdition(22, 21));
    EXPECT_EQ(Button("ADD_Butt_22") != nullptr, !Edition104);
    for (QPushButton* b : buttons) {
        const int before = NodeCount;
        b->click();
        EXPECT_EQ(NodeCount, before + 1) << b->objectName().toStdString() << ": its type is one this edition knows";
    }
}

TEST_F(EditionNodePageTest, AFileWithATypeTwentyFourNodeShowsAsTheEditionKnowsIt)
{
    const auto file = FileOfEdition21();
    ClearModel();
    form->ShowNodesGrid();
    Load(*file);
    ASSERT_EQ(NodeCount, 4);
    EXPECT_EQ(form->NodesGrid->Cell(1, 2),
              ByEdition(QStringLiteral("  МОДУЛЬ ИНДИК.V.2"), QStringLiteral("  ??").leftJustified(18)));
    EXPECT_EQ(form->NodesGrid->Cell(1, 3),
              ByEdition(QStringLiteral("  МОДУЛЬ ИНДИК.V.1"), QStringLiteral("  МОДУЛЬ ИНДИКАЦИИ")));

    // The type-24 node: edition 2.1 shows its one empty zone row, edition 1.04 none.
    ClickCell(form->NodesGrid, 0, 2);
    EXPECT_EQ(form->ZoneGrid->RowCount(), ByEdition(2, 1));
    // The type-12 module has its empty row in both, and its double click opens no editor.
    ClickCell(form->NodesGrid, 0, 3);
    ASSERT_EQ(form->ZoneGrid->RowCount(), 2);
    for (int col = 0; col < form->ZoneGrid->ColCount(); ++col) {
        DoubleClickCell(form->ZoneGrid, col, 1);
        Advance(100);
        EXPECT_FALSE(form->NameEdit->isVisible()) << col;
        EXPECT_FALSE(form->AddrEdit->isVisible()) << col;
    }
}

TEST_F(EditionNodePageTest, AFileWithATypeTwentyFourNodeIsEditedSavedAndWrittenWhole)
{
    const auto file = FileOfEdition21();
    ClearModel();
    Load(*file);
    ASSERT_EQ(NodeCount, 4);
    // Untouched, it saves as it came.
    EXPECT_EQ(Saved(), QByteArray(reinterpret_cast<const char*>(file->data()), ConfigImageSize));

    ClickCell(form->NodesGrid, 0, 2);
    DoubleClickCell(form->NodesGrid, 2, 2);
    Advance(100);
    ASSERT_TRUE(form->NameEdit->isVisible());
    form->NameEdit->setText(QStringLiteral("ЩИЛ 2"));
    PressEnter(form->NameEdit);
    EXPECT_EQ(Nodes[1].Name, QStringLiteral("ЩИЛ 2").leftJustified(15));
    EXPECT_EQ(Nodes[1].DeviceType, 24);
    form->Down_Butt->trigger(); // the type-24 node goes below the type-12 one
    ASSERT_EQ(Nodes[2].DeviceType, 24);
    EXPECT_EQ(form->NodesGrid->Cell(1, 3),
              ByEdition(QStringLiteral("  МОДУЛЬ ИНДИК.V.2"), QStringLiteral("  ??").leftJustified(18)));

    const QByteArray saved = Saved();
    ASSERT_EQ(saved.size(), ConfigImageSize);
    EXPECT_EQ(std::uint8_t(saved[Layout::NodeTable + Layout::NodeEntry * 2 + 1]), 24);

    Click("Save_ButtA");
    ASSERT_TRUE(RunJob());
    EXPECT_EQ(Log().back(), ok);
    EXPECT_TRUE(std::equal(ConfigImage.begin(), ConfigImage.begin() + 13056, simPanel->ConfigMemory().begin()));

    // What the panel now holds reads back as the same configuration.
    const QStringList model = ModelText();
    OtherModel();
    Click("Load_ButtA");
    ASSERT_TRUE(RunJob());
    EXPECT_EQ(ModelText(), model);
}

TEST_F(EditionNodePageTest, BothEditionsWriteTheSameFileForTheSameConfiguration)
{
    // A configuration both editions can make: the file each saves is the same, byte for byte,
    // so a file of either loads in the other. The digest is of the file edition 2.1 saves.
    NewModel({1, 12, 7, 14});
    form->ShowNodesGrid();
    const QByteArray saved = Saved();
    ASSERT_EQ(saved.size(), ConfigImageSize);
    EXPECT_EQ(QCryptographicHash::hash(saved, QCryptographicHash::Sha256).toHex().left(16),
              QByteArray("803c8196b32d3706"));
    ClearModel();
    path = dir.filePath(QStringLiteral("saved.bin"));
    Click("Load_ButtB");
    EXPECT_EQ(NodeCount, 4);
    EXPECT_EQ(Nodes[1].DeviceType, 12);
}

TEST_F(EditionNodePageTest, AddButtonMovesNoOtherToolBarButton)
{
    // A click on "Добавить" hides it: whatever stood beside it must not slide under the pointer,
    // where the second click of a double click would land on it.
    QToolBar* bar = form->TeToolBar1;
    const auto places = [bar, this] {
        QCoreApplication::processEvents();
        std::map<std::string, std::string> at; // every other button of the bar (the form names each)
        for (QAction* action : bar->actions())
            if (action != form->Add_Butt_00 && !action->objectName().isEmpty()) {
                const QRect r = bar->widgetForAction(action)->geometry();
                at[action->objectName().toStdString()] =
                    QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
            }
        return at;
    };
    ASSERT_FALSE(form->Add_Butt_00->isVisible());
    const auto hidden = places();
    form->HideDeviceBox(); // as a transfer command does: "Добавить" shows
    ASSERT_TRUE(form->Add_Butt_00->isVisible());
    EXPECT_EQ(places(), hidden);
    EXPECT_EQ(hidden.size(), 7u);
    const QRect add = bar->widgetForAction(form->Add_Butt_00)->geometry();
    EXPECT_TRUE(bar->rect().contains(add)) << "within the bar";
    for (QAction* action : bar->actions())
        if (action != form->Add_Butt_00 && !action->objectName().isEmpty()) {
            EXPECT_FALSE(bar->widgetForAction(action)->geometry().intersects(add))
                << action->objectName().toStdString();
        }
}

} // namespace
