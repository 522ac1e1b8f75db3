// End to end: a configuration built on the КОНФИГ.-1 page goes to panel-sim on a pseudo-terminal
// and to a file, and comes back into fresh windows showing the same grids.
#include "FileDialogSeam.h"
#include "NodePageFixture.h"
#include "PumpUntil.h"
#include "SerialBackend.h"
#include "SimProcess.h"

#include <QTemporaryDir>

namespace {

struct Window {
    Window()
    {
        form = std::make_unique<TForm1>(clock, std::make_unique<SerialBackend>(), SetupEditionForm);
        WireProgram(*form);
        ShowNodePage(*form);
    }
    QtClock clock;
    std::unique_ptr<TForm1> form;
};

void Edit(TForm1& form, StringGrid* grid, int col, int row, const QString& text)
{
    DoubleClickCell(grid, col, row);
    if (form.NameEdit->isVisible()) {
        form.NameEdit->setText(text);
        PressEnter(form.NameEdit);
    } else {
        form.AddrEdit->findChild<QLineEdit*>()->setText(text);
        PressEnter(form.AddrEdit);
    }
}

void Build(TForm1& form)
{
    for (const char* button : {"ADD_Butt_01", "ADD_Butt_13", "ADD_Butt_05"})
        form.Add_Box->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    ClickCell(form.NodesGrid, 0, 1);
    Edit(form, form.NodesGrid, 2, 1, QStringLiteral("Корпус А"));
    Edit(form, form.NodesGrid, 3, 1, QStringLiteral("12"));
    Edit(form, form.ZoneGrid, 1, 2, QStringLiteral("Лестница"));
    Edit(form, form.ZoneGrid, 4, 3, QStringLiteral("77"));
    DoubleClickCell(form.ZoneGrid, 2, 4);
    form.TypeBox->itemClicked(form.TypeBox->item(0)); // zone 3: security
    DoubleClickCell(form.ZoneGrid, 3, 4);
    Edit(form, form.GroupGrid, 1, 6, QStringLiteral("Офисы"));
    DoubleClickCell(form.GroupGrid, 0, 6); // group 4
    ClickCell(form.NodesGrid, 0, 3);
    Edit(form, form.NodesGrid, 2, 3, QStringLiteral("Тушение"));
}

// Both grids for every node in turn, and the group names.
QStringList Page(TForm1& form)
{
    QStringList out = GridText(form.NodesGrid);
    for (int row = 1; row <= Data::NodeCount; ++row) {
        ClickCell(form.NodesGrid, 0, row);
        out << GridText(form.ZoneGrid);
    }
    for (const QString& name : Data::GroupNames)
        out << name;
    ClickCell(form.NodesGrid, 0, 1);
    return out;
}

// The page as it comes back through the panel's display codes (Cyrillic letters that have a Latin
// look-alike come back Latin), without the user-set marks: every conditional number that comes
// back from the panel or a file is the user's own, the image does not tell a default from a set one.
QStringList AsStored(QStringList page)
{
    for (QString& line : page) {
        line.remove(u'*');
        line = ThroughLcd(line, static_cast<int>(line.size()));
    }
    return page;
}

} // namespace

TEST(PtyNodePage, PageConfigurationComesBackFromThePanelAndFromAFile)
{
    Data::Init();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SimProcess sim({});
    const QString path = QString::fromStdString(sim.FirstLine());
    ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/"))) << path.toStdString();

    QStringList built;
    {
        Window w;
        Build(*w.form);
        built = Page(*w.form);
        ASSERT_EQ(Data::NodeCount, 3);
        EXPECT_EQ(Data::Nodes[0].Address, 12);
        EXPECT_EQ(Data::Nodes[0].Zones[3].Group, 4);
        w.form->ComPort1.SetPort(path);
        w.form->Save_ButtAClick();
        ASSERT_TRUE(PumpUntil([] { return Data::SeqState == 0; }, 60000));
        EXPECT_EQ(w.form->TeMemo1->Lines().last(), QStringLiteral("   : ОК."));
        w.form->ComPort1.Close();
    }

    Data::Init();
    QStringList read;
    const QString file = dir.filePath(QStringLiteral("page.bin"));
    {
        Window w;
        EXPECT_EQ(Data::NodeCount, 0);
        w.form->ComPort1.SetPort(path);
        w.form->Load_ButtAClick();
        ASSERT_TRUE(PumpUntil([] { return Data::SeqState == 0; }, 60000));
        EXPECT_EQ(w.form->TeMemo1->Lines().last(), QStringLiteral("   : ОК."));
        w.form->ComPort1.Close();
        read = Page(*w.form);
        EXPECT_EQ(AsStored(read), AsStored(built));
        EXPECT_TRUE(read.join(u'\n').count(u'*') > 0);

        FileDialogSeam::AnswerHook = [&file](const FileDialog&) { return file; };
        w.form->Save_ButtBClick();
    }

    Data::Init();
    {
        Window w;
        w.form->Load_ButtBClick();
        FileDialogSeam::AnswerHook = nullptr;
        EXPECT_EQ(Page(*w.form), read) << "the file holds what the panel held";
    }
    EXPECT_EQ(sim.Exit(SIGTERM), 0);
}
