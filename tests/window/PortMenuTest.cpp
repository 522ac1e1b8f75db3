/*
 * Tests how BuildPortMenu fills the port menu, from the system list hook or, when that list is
 * empty or unreadable, from comports.txt in the working folder. The tests check which item carries
 * the check mark, the port it selects, status panel 0 and the log lines. The fixture moves the
 * whole process into a temporary folder for each test and moves it back afterwards.
 */
#include "EngineFixture.h"
#include "PortListSeam.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTemporaryDir>

using namespace Data;

class PortMenuTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        // The working folder is process-wide state, so TearDown must restore it.
        QDir::setCurrent(dir.path()); // "comports.txt" is read from the working folder
    }
    void TearDown() override
    {
        QDir::setCurrent(previous);
        EngineTest::TearDown();
    }
    // WriteOnly truncates, so each call replaces the file's whole content.
    void WriteFile(const QByteArray& content)
    {
        QFile f(dir.filePath(QStringLiteral("comports.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QStringList Items() const
    {
        QStringList names;
        // The port name is read from each action's data(), not its text.
        for (QAction* a : form->PortItems)
            names << a->data().toString();
        return names;
    }
    QString Checked() const
    {
        for (QAction* a : form->PortItems)
            if (a->isChecked())
                return a->data().toString();
        return {};
    }

    QTemporaryDir dir;
    QString previous;
};

TEST_F(PortMenuTest, SelectionRuleFromEitherSource)
{
    struct Case {
        const char* name;
        bool fromFile;
        QStringList ports;
        QString current;
        QString chosen;
    };
    // The rule checked: keep the current port if it is listed, otherwise COM1 if it is listed,
    // otherwise the first entry.
    const Case cases[] = {
        {"current listed", false, {"ttyS0", "COM1", "ttyUSB0"}, "ttyUSB0", "ttyUSB0"},
        {"current gone, COM1 listed", false, {"ttyUSB1", "COM1"}, "ttyUSB0", "COM1"},
        {"neither", false, {"ttyUSB1", "ttyACM0"}, "ttyUSB0", "ttyUSB1"},
        {"file: COM1 preferred", true, {"COM5", "COM1", "COM7"}, "COM9", "COM1"},
        {"file: current listed", true, {"COM5", "/dev/pts/4"}, "/dev/pts/4", "/dev/pts/4"},
        {"file: neither", true, {"COM5", "COM7"}, "COM9", "COM5"},
    };
    for (const Case& c : cases) {
        if (c.fromFile) {
            PortListSeam::SystemPortsHook = [] { return PortListing{true, {}}; };
            WriteFile(c.ports.join(QLatin1Char('\n')).toUtf8() + "\n");
        } else {
            // c is captured by reference. This is safe here because BuildPortMenu calls the hook
            // within the same pass of the loop.
            PortListSeam::SystemPortsHook = [&c] { return PortListing{true, c.ports}; };
        }
        form->ComPort1.SetPort(c.current);
        form->TeMemo1->Clear();
        form->BuildPortMenu();
        EXPECT_EQ(Items(), c.ports) << c.name;
        EXPECT_EQ(Checked(), c.chosen) << c.name;
        EXPECT_EQ(form->ComPort1.Port(), c.chosen) << c.name;
        EXPECT_EQ(Status(0), c.chosen) << c.name;
        EXPECT_TRUE(Log().isEmpty()) << c.name << ": a listed or silently read port list writes no line";
    }
}

TEST_F(PortMenuTest, UnreadableSystemListFallsBackToTheFileWithItsLines)
{
    // With an unreadable system list, the file is read with three log lines. Its 12 lines give
    // only 10 items, and "\r\n" endings leave the trailing blank in each name.
    PortListSeam::SystemPortsHook = [] { return PortListing{false, {}}; };
    QByteArray lines;
    for (int i = 1; i <= 12; ++i)
        lines += "COM" + QByteArray::number(i) + " \r\n"; // trailing blanks stay in the name
    WriteFile(lines);
    form->BuildPortMenu();
    EXPECT_EQ(Items().size(), 10);
    EXPECT_EQ(Items().first(), QStringLiteral("COM1 "));
    EXPECT_EQ(Checked(), QStringLiteral("COM1 ")) << "no line equals COM1 exactly: the first is chosen";
    EXPECT_EQ(Log(), (QStringList{"   : РЕЕСТР - ОШИБКА ДОСТУПА К СПИСКУ COM-ПОРТОВ.",
                                  "   : ЗАПРОС СПИСКА ИЗ ФАЙЛА \"COMPORTS.TXT\".....", "   : OK."}));
}

TEST_F(PortMenuTest, MissingOrOddFiles)
{
    struct Case {
        const char* name;
        bool systemReadable;
        bool writeFile;
        QByteArray content;
        int items;
        QStringList log;
    };
    const QString missing = QStringLiteral("   : ФАЙЛ \"СOMPORTS.TXT\": - No such file or directory.");
    const QString head1 = QStringLiteral("   : РЕЕСТР - ОШИБКА ДОСТУПА К СПИСКУ COM-ПОРТОВ.");
    const QString head2 = QStringLiteral("   : ЗАПРОС СПИСКА ИЗ ФАЙЛА \"COMPORTS.TXT\".....");
    // The binary content's one newline gives two items. The huge case holds a 1 MiB line followed
    // by COM1.
    const Case cases[] = {
        {"missing after an empty list", true, false, {}, 0, {missing}},
        {"missing after an unreadable list", false, false, {}, 0, {head1, head2, missing}},
        {"empty file", false, true, {}, 0, {head1, head2, "   : OK."}},
        {"binary", true, true, QByteArray("\x00\xff\x01&COM\x00x\n\x80\x81", 11), 2, {}},
        {"one huge line", true, true, QByteArray(1 << 20, 'A') + "\nCOM1\n", 2, {}},
    };
    for (const Case& c : cases) {
        // The file is removed before each case, so no case sees the one before it.
        QFile::remove(dir.filePath(QStringLiteral("comports.txt")));
        if (c.writeFile)
            WriteFile(c.content);
        PortListSeam::SystemPortsHook = [&c] { return PortListing{c.systemReadable, {}}; };
        form->ComPort1.SetPort(QStringLiteral("COM1"));
        form->TeMemo1->Clear();
        form->BuildPortMenu();
        EXPECT_EQ(Items().size(), c.items) << c.name;
        EXPECT_EQ(Log(), c.log) << c.name;
        // Even the 1 MiB line must come out as an item of no more than 4096 characters.
        for (const QString& item : Items())
            EXPECT_LE(item.size(), 4096) << c.name;
    }
    // After the last case, COM1 was found as an exact line and kept.
    EXPECT_EQ(form->ComPort1.Port(), QStringLiteral("COM1")) << "the huge file's second line is COM1";
}

TEST_F(PortMenuTest, ClickedPortTakesTheCheckMarkAndIsRebuiltOnTheNextMenuClick)
{
    QStringList ports{"ttyUSB0", "ttyUSB1"};
    PortListSeam::SystemPortsHook = [&ports] { return PortListing{true, ports}; };
    form->BuildPortMenu();
    // Triggering an item works like a click.
    form->PortItems[1]->trigger();
    EXPECT_EQ(Checked(), QStringLiteral("ttyUSB1"));
    EXPECT_EQ(form->ComPort1.Port(), QStringLiteral("ttyUSB1"));
    EXPECT_EQ(Status(0), QStringLiteral("ttyUSB1"));

    ports << "ttyACM0"; // an adapter plugged in meanwhile
    // A press on the menu bar rebuilds the list, picking up the port added meanwhile.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(form->TeMenuBar1, &press);
    EXPECT_EQ(Items(), ports);
    EXPECT_EQ(Checked(), QStringLiteral("ttyUSB1"));
    // Three actions means the items from the earlier build were replaced, not added to.
    EXPECT_EQ(form->PORT1->actions().size(), 3);
}

TEST_F(PortMenuTest, APortThatCannotBeSwitchedTo)
{
    form->ComPort1.Open(); // in use on COM1
    // From here on, opening any new port fails while COM1 stays in use.
    line->openFails = true;
    // From the file: said in the log, and panel 0 keeps the port in use.
    PortListSeam::SystemPortsHook = [] { return PortListing{true, {}}; };
    WriteFile("ttyUSB9\n");
    form->TeMemo1->Clear();
    form->BuildPortMenu();
    // A port taken from the file that cannot be opened is logged with its name.
    EXPECT_EQ(Log(), QStringList{QStringLiteral("   : ФАЙЛ \"СOMPORTS.TXT\": - No such file or directory: ttyUSB9.")});
    EXPECT_EQ(Status(0), QStringLiteral("COM1"));

    // From the system's list, or clicked: passed over without a line.
    line->openFails = false;
    form->ComPort1.SetPort(QStringLiteral("COM1"));
    // COM1 is reopened with opening allowed, so the next failure again starts from a port in use.
    form->ComPort1.Open();
    line->openFails = true;
    PortListSeam::SystemPortsHook = [] {
        return PortListing{true, {QStringLiteral("<b>ttyS0</b>"), QStringLiteral("ttyS1")}};
    };
    form->TeMemo1->Clear();
    form->BuildPortMenu();
    EXPECT_TRUE(Log().isEmpty());
    EXPECT_EQ(Status(0), QStringLiteral("COM1"));
    line->openFails = false;
    form->ComPort1.Open();
    line->openFails = true;
    form->PortItems[1]->trigger();
    EXPECT_EQ(Checked(), QStringLiteral("ttyS1")) << "the mark moves all the same";
    EXPECT_EQ(Status(0), QStringLiteral("COM1"));

    line->openFails = false;
    form->PortItems[0]->trigger();
    EXPECT_EQ(Status(0), QStringLiteral("<b>ttyS0</b>"));
    // Panel 0 shows "<b>ttyS0</b>" as plain text, so the name appears exactly as listed.
    EXPECT_EQ(form->StatusBar1->findChildren<QLabel*>().first()->textFormat(), Qt::PlainText);
}
