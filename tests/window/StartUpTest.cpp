/*
 * Checks the main window from its first state to its destruction, built on EngineTest, which
 * provides the form and the shared values such as DevAddr, BaudIndex, SeqState and SearchDelay.
 * Each test sets those values or the form's widgets directly, then fires an action, an event,
 * FormActivate, FitToScreen or close. It then checks that the handlers kept widgets, shared
 * values, port, timers and files in step. FormActivate has to run before the grids get their
 * columns. The close tests rely on SeqState and Timer_Programm being set just before close, the
 * way a running job leaves them.
 */
#include "Auto.h"
#include "ConfigImage.h"
#include "EngineFixture.h"
#include "JobForm.h"
#include "Jobs.h"
#include "TestedEdition.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>

using namespace Data;

// Adds nothing to EngineTest, so these tests share its setup under their own name.
class StartUpTest : public EngineTest {};

TEST_F(StartUpTest, StateRightAfterStart)
{
    // Before any user action the three status texts show the port, the speed and a device line
    // built from the address and the speed.
    EXPECT_EQ(Status(0), QStringLiteral("COM1"));
    EXPECT_EQ(Status(1), QStringLiteral("BaudRate = 57600"));
    EXPECT_EQ(Status(2), QStringLiteral("DEVICE : А = 247; Baud = 57600"));
    // Exactly one speed item is checked, index 7, which agrees with BaudIndex 7 and the port's
    // 57600 checked below.
    for (std::size_t i = 0; i < form->BaudItems.size(); ++i)
        EXPECT_EQ(form->BaudItems[i]->isChecked(), i == 7) << i;
    // One delay item is checked too: index 1, which agrees with SearchDelay 150 (index 0 gives 100
    // and index 5 gives 350 in DelayItemsSetTheSearchTimeOut, so 100 + 50 × 1).
    for (std::size_t i = 0; i < form->DelayItems.size(); ++i)
        EXPECT_EQ(form->DelayItems[i]->isChecked(), i == 1) << i;
    EXPECT_EQ(form->TePageControl1->tabText(form->TePageControl1->currentIndex()), QStringLiteral("СТАТУС"));
    EXPECT_EQ(form->TeLabel5->text(), QStringLiteral("Адрес прибора - 247"));
    EXPECT_EQ(form->ComPort1.BaudRate(), 57600);
    EXPECT_EQ(DevAddr, 247);
    EXPECT_EQ(BaudIndex, 7);
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(SearchDelay, 150);
    EXPECT_EQ(Sent(), 0u); // nothing goes to the panel at start
    // Row 0 of the file grid holds seven headings, the fourth of them empty; Cell takes the column
    // first and then the row.
    const QStringList headings{"№", "ЗОНА", "СОСТОЯНИЕ ДО", "", "СОСТОЯНИЕ ПОСЛЕ", "ВРЕМЯ", "ДАТА"};
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(form->FileGrid->Cell(col, 0), headings[col]) << col;
    EXPECT_EQ(form->FileGrid->Cell(0, 1), QStringLiteral("x"));
    // The form is not shown yet, so isVisibleTo is used: it tells whether these widgets would be
    // hidden even once the form is shown.
    EXPECT_FALSE(form->TeMemo2->isVisibleTo(form.get()));
    EXPECT_FALSE(form->TeProgressBar1->isVisibleTo(form.get()));
    EXPECT_FALSE(form->CustomItem15->isVisible());
    EXPECT_EQ(form->Sound_Butt->accessibleName(), QStringLiteral("Отключение звук. сигнализации"));
    // ByEdition picks between the two expected values by the edition under test.
    EXPECT_EQ(form->windowTitle(), ByEdition(QStringLiteral("КРИНТ-ЗУЛ  (MODBUS-RTU)   V2.1 - 2025"),
                                             QStringLiteral("КРИНТ-ЗУЛ  (MODBUS-RTU)   V1.04 - 2018")));
    // Edition 1.04 has no relay page, and numbers its pages on from its ancestor's.
    const QStringList tabs = ByEdition(QStringList{"СТАТУС", "АРХИВ", "ПРОГ.-1", "ПРОГ.-2", "КОНФИГ.-1", "КОНФИГ.-2"},
                                       QStringList{"СТАТУС", "АРХИВ", "ПРОГ.-2", "КОНФИГ.-3", "КОНФИГ.-4"});
    // An assert, so a wrong page count stops the test here rather than failing once for every tab.
    ASSERT_EQ(form->TePageControl1->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(form->TePageControl1->tabText(i), tabs[i]);
}

TEST_F(StartUpTest, FixedBorderWithSystemMenuAndMinimiseBoxButNoMaximiseBox)
{
    form->show();
    // Minimise and close hints but no maximise hint; equal minimum and maximum sizes make the
    // frame fixed.
    EXPECT_EQ(form->windowFlags(), Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                       | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the border does not resize";
}

TEST_F(StartUpTest, FirstActivationSetsUpGroupsAndGridsOnlyOnce)
{
    // FormActivate is called directly. The first call fills GroupNames with padded default names
    // and sizes the five grids.
    form->FormActivate();
    EXPECT_EQ(GroupNames[0], QStringLiteral("<НАЗВАНИЕ> : 0  "));
    EXPECT_EQ(GroupNames[9].size(), 16);
    struct Case {
        StringGrid* grid;
        int width;
        int cols;
        QString heading1;
    };
    // Each case gives a grid's width in pixels, its column count and the heading in column 1 of
    // row 0. Every grid starts with two rows: the heading row and one empty row.
    const Case cases[] = {{form->AutoGrid, 802, 8, "ЗОНА - АКТИВАТОР"},
                          {form->AutoNodeGrid, 401, 4, "ТИП ПРИБОРА"},
                          {form->AutoZoneGrid, 371, 3, "НАЗВАНИЕ"},
                          {form->NodesGrid, 358, 4, "ТИП ПРИБОРА"},
                          {form->ZoneGrid, 434, 5, "НАЗВАНИЕ"}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.grid->width(), c.width) << c.grid->objectName().toStdString();
        EXPECT_EQ(c.grid->ColCount(), c.cols) << c.grid->objectName().toStdString();
        EXPECT_EQ(c.grid->RowCount(), 2);
        EXPECT_EQ(c.grid->Cell(1, 0), c.heading1);
    }
    // The zone grid starts 30 pixels past the node grid's right edge: at node x + 401 + 30 = node
    // x + 431.
    EXPECT_EQ(form->AutoZoneGrid->x(), form->AutoNodeGrid->x() + 401 + 30);
    EXPECT_EQ(form->TeToolBar1->width(), 358);

    // A later activation (after a message box, or back from another program) keeps what the
    // user has: loaded group names and filled grids.
    GroupNames[3] = QStringLiteral("ЭТАЖ 3          ");
    // The row count is changed after the first activation. If a second FormActivate set up the
    // grids again, NodesGrid would fall back to 2 rows and GroupNames[3] to its default.
    form->NodesGrid->SetRowCount(5);
    form->FormActivate();
    EXPECT_EQ(GroupNames[3], QStringLiteral("ЭТАЖ 3          "));
    EXPECT_EQ(form->NodesGrid->RowCount(), 5);
}

TEST_F(StartUpTest, SpeedItemsMoveTheSingleCheckMark)
{
    // trigger() runs the item as a menu click would. The handler moves the mark and sets the port
    // speed, BaudIndex and status text 1, but leaves status text 2 as it was.
    form->BaudItems[0]->trigger();
    for (std::size_t i = 0; i < form->BaudItems.size(); ++i)
        EXPECT_EQ(form->BaudItems[i]->isChecked(), i == 0) << i;
    EXPECT_EQ(Status(1), QStringLiteral("BaudRate = 1200"));
    EXPECT_EQ(Status(2), QStringLiteral("DEVICE : А = 247; Baud = 57600")); // until the next status update
    EXPECT_EQ(form->ComPort1.BaudRate(), 1200);
    EXPECT_EQ(BaudIndex, 0);
    // A checkable action triggered while checked would normally uncheck; the test requires the
    // mark to stay, so one speed item is always checked.
    form->BaudItems[0]->trigger(); // the checked item again: it stays checked
    EXPECT_TRUE(form->BaudItems[0]->isChecked());
}

TEST_F(StartUpTest, DelayItemsSetTheSearchTimeOut)
{
    // Each delay item sets SearchDelay and becomes the only checked item.
    form->DelayItems[5]->trigger();
    EXPECT_EQ(SearchDelay, 350);
    for (std::size_t i = 0; i < form->DelayItems.size(); ++i)
        EXPECT_EQ(form->DelayItems[i]->isChecked(), i == 5) << i;
    form->DelayItems[0]->trigger();
    EXPECT_EQ(SearchDelay, 100);
}

TEST_F(StartUpTest, AddressField)
{
    // Writing into the spin box's inner line edit fires its change handler on each edit, not only
    // when Enter is pressed.
    form->TeSpinEdit1->findChild<QLineEdit*>()->setText(QStringLiteral("12"));
    EXPECT_EQ(DevAddr, 12); // every change takes the address
    // An emptied field followed by Enter reads as the minimum, 1, and DevAddr follows it.
    form->TeSpinEdit1->findChild<QLineEdit*>()->setText(QString());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(form->TeSpinEdit1, &enter);
    EXPECT_EQ(DevAddr, 1) << "an empty field reads as its minimum";
    // 300 is above the maximum of 247 and is held at 247. The label and status text follow it, and
    // nothing is sent to the panel for an address change.
    form->TeSpinEdit1->SetValue(300);
    EXPECT_EQ(DevAddr, 247) << "kept within the range";
    EXPECT_EQ(form->TeLabel5->text(), QStringLiteral("Адрес прибора - 247"));
    EXPECT_EQ(Status(2), QStringLiteral("DEVICE : А = 247; Baud = 57600"));
    EXPECT_EQ(Sent(), 0u);

    DevAddr = 9; // the program sets the same value: the change still runs
    form->TeSpinEdit1->SetValue(247);
    // If SetValue skipped a value equal to the field's own, DevAddr would have stayed 9.
    EXPECT_EQ(DevAddr, 247);
}

TEST_F(StartUpTest, ClickIntoAPaneLeavesTheFocusOnTheMenuBar)
{
    form->show();
    // The window has to be shown and active, or focusWidget would not report the menu bar.
    QApplication::setActiveWindow(form.get());
    form->TeMemo1->setFocus();
    // A press at (5, 5) inside the memo's viewport, where a text pane would normally take the
    // focus; the form hands the focus to the menu bar instead.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(form->TeMemo1->viewport(), &press);
    EXPECT_EQ(QApplication::focusWidget(), form->TeMenuBar1);
}

TEST_F(StartUpTest, WindowTallerThanTheScreenScrolls)
{
    // FitToScreen is given an available height. When the window fits, its size stays and the
    // central widget is not wrapped in a scroll area.
    const QSize before = form->size();
    form->FitToScreen(before.height() + 100);
    EXPECT_EQ(form->size(), before);
    EXPECT_EQ(qobject_cast<QScrollArea*>(form->centralWidget()), nullptr);
    // With 500 pixels available the window becomes 475 high and wider than before. The content
    // keeps at least 873 × 585 inside a QScrollArea that becomes the central widget.
    form->FitToScreen(500);
    EXPECT_EQ(form->height(), 475);
    EXPECT_GT(form->width(), before.width());
    auto* scroller = qobject_cast<QScrollArea*>(form->centralWidget());
    ASSERT_NE(scroller, nullptr);
    form->show();
    EXPECT_GE(scroller->widget()->height(), 585) << "the content keeps its size and scrolls";
    EXPECT_GE(scroller->widget()->width(), 873);
    // The progress bar ends 2 pixels above the window's bottom edge, so it lies over the status
    // bar rather than inside the scrolled content.
    EXPECT_EQ(form->TeProgressBar1->geometry().bottom(), form->height() - 2) << "over the status bar";
}

TEST_F(StartUpTest, ClosingTheWindowEndsARunningJob)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file_.txt"));
    ArchiveFile = std::make_unique<QFile>(path);
    ASSERT_TRUE(ArchiveFile->open(QIODevice::WriteOnly));
    // The record is not yet written to disk; reading the file back after close proves that closing
    // flushes the file and closes it rather than dropping it.
    ArchiveFile->write("0001 record\r\n"); // still in the file's buffer
    form->ComPort1.Open();
    // Sets up a running job by hand: a SeqState value, the archive-to-file flag, an open port and
    // the step timer running.
    SeqState = 8;
    ArchToFile = 1;
    form->Timer_Programm.SetEnabled(true);
    // Close ends the job. The state goes back to 0, the flag is cleared, ArchiveFile is reset to
    // null, the port is closed and the step timer is stopped.
    form->close();
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(ArchToFile, 0);
    EXPECT_FALSE(ArchiveFile);
    EXPECT_FALSE(form->ComPort1.Connected());
    EXPECT_FALSE(form->Timer_Programm.Enabled());
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("0001 record\r\n"));

    // During a search: stopped as "Stop" does.
    form->CustomItem5Click();
    Advance(5);
    form->close();
    EXPECT_EQ(SeqState, 0);
    EXPECT_EQ(form->CustomItem5->text(), QStringLiteral("Start"));
    EXPECT_FALSE(form->Timer_Rx.Enabled());
}

// Closing the window while a job is half way through changing the panel or writing a file asks
// first, and No leaves the job running and the window open; any other time it closes at once.
TEST_F(StartUpTest, ClosingAsksOnlyDuringAJobThatClosingWouldLeaveHalfDone)
{
    const QString write = QStringLiteral("Идёт запись конфигурации в пульт: если закрыть программу сейчас, пульт "
                                         "останется с частью новой конфигурации.\nЗакрыть программу?");
    const QString archive = QStringLiteral("Идёт скачивание архива в файл: если закрыть программу сейчас, в файле "
                                           "останется только часть архива.\nЗакрыть программу?");
    const QString firmware = QStringLiteral("Идёт загрузка прошивки в пульт: если закрыть программу сейчас, пульт "
                                            "останется без рабочей прошивки до новой загрузки.\nЗакрыть программу?");
    struct Case {
        std::uint8_t state;
        QString question; // empty: the window closes without one
    };
    // Only the configuration write and close, the two archive states and firmware ask before
    // closing. Reads, monitoring and search close at once.
    const Case cases[] = {
        {State::Idle, {}},           {State::ConfigRead, {}},           {State::ConfigWrite, write},
        {State::ConfigClose, write}, {State::Last15Count, {}},          {State::Last15Pointers, {}},
        {State::Last15Record, {}},   {State::ArchivePointers, archive}, {State::ArchiveBlock, archive},
        {State::MonitorHeader, {}},  {State::MonitorHead, {}},          {State::MonitorPoll, {}},
        {State::MonitorRecord, {}},  {State::Firmware, firmware},       {State::Search, {}},
    };
    for (const Case& c : cases) {
        // answerYes is the answer the fixture gives to any question, and questions collects the
        // texts asked.
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(testing::Message() << "state " << int(c.state) << (yes ? ", Yes" : ", No"));
            // Shown again each round, since the round before may have closed it.
            form->show();
            SeqState = c.state;
            form->Timer_Programm.SetEnabled(c.state != State::Idle); // the job waits for its next step
            questions.clear();
            answerYes = yes;
            const bool asks = !c.question.isEmpty();
            const bool closed = form->close();
            EXPECT_EQ(questions, asks ? QStringList{c.question} : QStringList{});
            // close() returns false when the user refuses. The window then stays visible with its
            // state and step timer kept. When it closes, the state is Idle and the timer is
            // stopped.
            EXPECT_EQ(closed, !asks || yes);
            EXPECT_EQ(form->isVisible(), !closed);
            EXPECT_EQ(SeqState, closed ? State::Idle : c.state);
            EXPECT_EQ(form->Timer_Programm.Enabled(), !closed);
        }
    }
}

// Everything the wiring bound to a window goes with it: no row, job or page hook is left to
// call into a window that is gone.
TEST_F(StartUpTest, TheWindowTakesItsWiringWithIt)
{
    // While the form lives, its wiring is registered: a reply handler, a job for the search state
    // and the hooks of two pages.
    ASSERT_NE(Dispatch::Find(0x03, Awaited::ConfigPage), nullptr);
    ASSERT_NE(Jobs::JobOf(State::Search), nullptr);
    ASSERT_TRUE(NodePage.ShowNodesGrid);
    ASSERT_TRUE(AutoPage.ShowAutoGrid);
    // Destroying the form has to remove every one of them and clear Form1, so nothing is left to
    // call into the freed window.
    form.reset();
    EXPECT_EQ(Dispatch::Find(0x03, Awaited::ConfigPage), nullptr);
    EXPECT_EQ(Dispatch::Find(0x06, Awaited::AddressWrite), nullptr);
    EXPECT_EQ(Jobs::JobOf(State::Search), nullptr);
    EXPECT_EQ(Jobs::JobOf(State::ArchiveBlock), nullptr);
    EXPECT_FALSE(NodePage.ShowNodesGrid);
    EXPECT_FALSE(AutoPage.ShowAutoGrid);
    EXPECT_EQ(Form1, nullptr);
}
