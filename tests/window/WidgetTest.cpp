// The behaviours of our widgets that the window's handlers rely on.
#include "FileDialog.h"
#include "FileDialogSeam.h"
#include "LogPane.h"
#include "ProgressBar.h"
#include "SpinEdit.h"
#include "StringGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

TEST(LogPane, DropsItsLastLineAndHasOneColour)
{
    // DropLastLine removes only the last line and does nothing on an empty pane.
    LogPane pane;
    pane.Add(QStringLiteral("TX : 01 "));
    pane.Add(QStringLiteral("RX :"));
    pane.DropLastLine();
    EXPECT_EQ(pane.Lines(), QStringList{QStringLiteral("TX : 01 ")});
    pane.DropLastLine();
    EXPECT_TRUE(pane.Lines().isEmpty());
    pane.DropLastLine(); // nothing left: nothing happens
    EXPECT_TRUE(pane.Lines().isEmpty());
    // A colour set on a hidden pane is stored; Color() reads back the stored value.
    pane.SetColor(QColor(255, 0, 0));
    EXPECT_EQ(pane.Color(), QColor(255, 0, 0));
    pane.show(); // a hidden pane takes its colour when it is shown, with its lines
    EXPECT_EQ(pane.palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST(LogPane, ShowsItsLinesOnceTheEventLoopTurns)
{
    LogPane pane;
    pane.show();
    // Turns the event loop once before reading, because the pane puts its lines on screen later
    // and not inside Add.
    const auto shown = [&pane] {
        QCoreApplication::processEvents();
        return pane.toPlainText();
    };
    pane.Add(QStringLiteral("TX : 01 "));
    pane.Add(QStringLiteral("RX :"));
    EXPECT_EQ(shown(), QStringLiteral("TX : 01 \nRX :"));
    // A drop followed by two adds within one turn shows only the final list, not each step.
    pane.DropLastLine();
    pane.Add(QStringLiteral("RX : 02 "));
    pane.Add(QStringLiteral("   : ОК."));
    EXPECT_EQ(shown(), QStringLiteral("TX : 01 \nRX : 02 \n   : ОК."));
    // Text with a line break adds two lines: the three lines before, plus "a" and "b", make 5.
    pane.Add(QStringLiteral("a\nb"));
    EXPECT_EQ(pane.Lines().size(), 5);
    // A Clear and then an Add within one turn shows only the new line.
    pane.Clear();
    pane.Add(QStringLiteral("TX : 03 "));
    EXPECT_EQ(shown(), QStringLiteral("TX : 03 "));
    pane.Clear();
    EXPECT_EQ(shown(), QString());
    // Text put straight into the widget is split into Lines too, so DropLastLine works on it.
    pane.setPlainText(QStringLiteral("TX :\nRX :")); // as the form puts its initial text
    EXPECT_EQ(pane.Lines(), (QStringList{QStringLiteral("TX :"), QStringLiteral("RX :")}));
    pane.DropLastLine();
    EXPECT_EQ(shown(), QStringLiteral("TX :"));

    pane.hide(); // a hidden pane catches up when it is shown
    pane.Add(QStringLiteral("RX :"));
    // A hidden pane keeps its old text even after the loop turns. toPlainText is then read without
    // processEvents, which proves that show brings it up to date at once.
    EXPECT_EQ(shown(), QStringLiteral("TX :"));
    pane.show();
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("TX :\nRX :"));
}

TEST(ProgressBar, HoldsPositionsOutsideItsRangeAtTheNearerEnd)
{
    // SetPosition holds the value at the nearer end: 248 becomes 247 and -3 becomes 0.
    // QProgressBar's plain setValue ignores out-of-range values instead.
    ProgressBar bar;
    bar.setRange(0, 247);
    bar.SetPosition(248);
    EXPECT_EQ(bar.value(), 247);
    bar.SetPosition(-3);
    EXPECT_EQ(bar.value(), 0);
}

TEST(SpinEdit, ChangeIsRaisedForProgramSetsToo)
{
    // Change fires on every SetValue, even one equal to the current value. A value below the
    // minimum, such as 0, is held at 1.
    SpinEdit field;
    field.setRange(1, 247);
    int changes = 0;
    QObject::connect(&field, &SpinEdit::Change, [&] { ++changes; });
    field.SetValue(247);
    field.SetValue(247);
    EXPECT_EQ(changes, 2);
    field.SetValue(0);
    EXPECT_EQ(field.Value(), 1);
}

TEST(StringGrid, SelectEventFiresForEveryClickAlsoOnTheSelectedCell)
{
    StringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.resize(300, 200);
    grid.show();
    std::vector<std::pair<int, int>> selects;
    // OnSelectCell is asked on every click, even on the current cell. Refusing row 3 keeps the
    // selection on row 2, and clicks on the heading row never reach the handler.
    grid.OnSelectCell = [&](int col, int row, bool& allow) {
        selects.emplace_back(col, row);
        allow = row != 3;
    };
    const auto click = [&](int col, int row) {
        // CellRect is in viewport coordinates, so the press goes to the viewport.
        const QPoint at = grid.CellRect(col, row).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &press);
    };
    click(1, 2);
    click(1, 2);
    click(0, 0); // the heading row is not selectable
    click(2, 3); // refused by the handler
    EXPECT_EQ(selects, (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}, {2, 3}}));
    EXPECT_EQ(grid.Row(), 2);
    // A write outside the 3 × 4 grid is dropped, and a read there gives an empty string.
    grid.SetCell(5, 5, QStringLiteral("outside")); // ignored, not a crash
    EXPECT_EQ(grid.Cell(5, 5), QString());
}

TEST(StringGrid, KeyboardMovesAskTheSelectEventAndKeysAreReported)
{
    StringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(4);
    grid.resize(300, 200);
    grid.show();
    // The start row is set before the handler is installed, so this selection is not recorded.
    grid.Select(0, 1);
    std::vector<std::pair<int, int>> selects;
    grid.OnSelectCell = [&](int col, int row, bool& allow) {
        selects.emplace_back(col, row);
        allow = row != 3;
    };
    QString keys;
    grid.OnKeyPress = [&](QChar key) { keys += key; };
    const auto press = [&](Qt::Key key, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&grid, &event);
    };
    grid.SetCell(0, 3, QStringLiteral("x"));
    // A typed letter does not jump to the row holding "x"; it only reaches OnKeyPress.
    press(Qt::Key_X, QStringLiteral("x")); // typing searches nothing
    EXPECT_EQ(grid.Row(), 1);
    // Down from row 1 to row 2 is allowed; Down to row 3 is asked and refused. Up to row 1 is
    // asked and allowed; Up to row 0 is never asked. Hence (0,2), (0,3), (0,1).
    press(Qt::Key_Down);
    press(Qt::Key_Down); // refused by the handler
    EXPECT_EQ(grid.Row(), 2);
    press(Qt::Key_Up);
    press(Qt::Key_Up); // the heading row is not selectable
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(selects, (std::vector<std::pair<int, int>>{{0, 2}, {0, 3}, {0, 1}}));
    // Escape is reported as its character code 0x1b.
    press(Qt::Key_Escape);
    EXPECT_EQ(keys, QStringLiteral("x\x1b"));
}

// A grid of rows of text under its headings, shown and scrolled to its last rows.
class ScrolledGrid : public ::testing::Test {
protected:
    // 31 rows (the headings plus rows numbered 1 to 30), each 20 pixels high, and three 80-pixel
    // columns. At 280 × 204 only part of it fits, so it scrolls. Events are processed so the first
    // paint is done.
    void SetUp() override
    {
        grid.SetColCount(3);
        grid.SetRowCount(31);
        grid.setDefaultRowHeight(20);
        for (int col = 0; col < 3; ++col)
            grid.SetColWidth(col, 80);
        grid.SetCell(0, 0, QStringLiteral("№"));
        grid.SetCell(2, 0, QStringLiteral("АДРЕС"));
        for (int row = 1; row < grid.RowCount(); ++row)
            grid.SetCell(0, row, QString::number(row));
        grid.resize(280, 204);
        grid.show();
        grid.Select(0, 1);
        QCoreApplication::processEvents();
    }
    // What the screen shows of the grid at a point of its viewport.
    QColor Shown(const QPoint& at) const
    {
        // Pending repaints are processed first. The point is mapped from the viewport to the
        // window because the grab covers the whole window, so points above the viewport read the
        // heading strip.
        QCoreApplication::processEvents();
        const QPoint onWindow = grid.viewport()->mapTo(grid.window(), at);
        return grid.screen()->grabWindow(grid.window()->winId()).toImage().pixelColor(onWindow);
    }

    StringGrid grid;
};

TEST_F(ScrolledGrid, HeadingRowStaysAtTheTopAndIsReadAsColumnHeadings)
{
    // Scrolled so that row 21 is the first row in view, at viewport top 0.
    grid.SetTopRow(21);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.TopRow(), 21);
    EXPECT_EQ(grid.CellRect(1, 21).top(), 0) << "the first row in view stands right under the headings";
    const QRect heading = grid.CellRect(1, 0);
    // The heading row lies above the viewport at y -20 to -1. Its centre is read through Shown,
    // which draws it in the fixed colour.
    EXPECT_EQ(heading.bottom(), -1);
    EXPECT_EQ(heading.height(), 20);
    EXPECT_EQ(Shown(heading.center()), StringGrid::FixedColor);
    EXPECT_EQ(grid.Cell(2, 0), QStringLiteral("АДРЕС"));
    EXPECT_EQ(grid.RowCount(), 31);

    // Through accessibility, the texts of row 0 are reported as column descriptions.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->tableInterface(), nullptr);
    EXPECT_EQ(view->tableInterface()->columnDescription(0), QStringLiteral("№"));
    EXPECT_EQ(view->tableInterface()->columnDescription(1), QString()) << "a heading never set reads empty";
    EXPECT_EQ(view->tableInterface()->columnDescription(2), QStringLiteral("АДРЕС"));
}

TEST_F(ScrolledGrid, OneRowIsDrawnSelectedAfterTheKeyboardMovesToTheLastRow)
{
    grid.setFocus();
    // 29 Down presses from row 1 reach row 30. Events are processed after each so that scrolling
    // and repainting happen step by step.
    for (int step = 1; step < grid.RowCount() - 1; ++step) {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(&grid, &down);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(grid.Row(), 30);
    QStringList selected;
    // Column 2 is empty in the data rows, so its centre pixel shows the row's background. Exactly
    // one row, 30, may be drawn as selected, with no stale highlight left behind.
    for (int row = grid.TopRow(); row < grid.RowCount(); ++row)
        if (Shown(grid.CellRect(2, row).center()) == StringGrid::SelectedColor)
            selected << grid.Cell(0, row);
    EXPECT_EQ(selected, QStringList{QStringLiteral("30")});
}

TEST(FileDialog, KeepsItsSettingsBetweenUses)
{
    FileDialog dialog(FileDialog::Kind::Open);
    dialog.Title = QStringLiteral("Firmware");
    QStringList titles;
    // The hook stands in for the shown dialog and returns the chosen path, or an empty string for
    // a cancel. Title is kept between calls, and FileName keeps the last path chosen.
    FileDialogSeam::AnswerHook = [&](const FileDialog& d) {
        titles << d.Title;
        return QStringLiteral("/tmp/a.bin");
    };
    EXPECT_TRUE(dialog.Execute(nullptr));
    EXPECT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(titles, (QStringList{"Firmware", "Firmware"}));
    EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/a.bin"));
    FileDialogSeam::AnswerHook = [](const FileDialog&) { return QString(); };
    EXPECT_FALSE(dialog.Execute(nullptr));
    // Cleared so that later tests use the real dialog.
    FileDialogSeam::AnswerHook = nullptr;
}

namespace {

// Plays the user at the real save dialog: types name, presses Save and answers a question about
// replacing a file with replace. The questions asked are returned; the dialog's result is in chosen.
QStringList TypeAndSave(FileDialog& dialog, const QString& name, bool replace, bool& chosen)
{
    QStringList questions;
    // The zero timer fires inside Execute's modal loop, once the QFileDialog is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        shown->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        // Queued before accept so that, if accept opens a replace question in its own modal loop,
        // this timer answers it there.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                questions << box->text();
                box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            }
        });
        static_cast<QDialog*>(shown)->accept(); // as the Save button does
        if (shown->isVisible())                 // the user refused to replace: the dialog is left without a file
            shown->reject();
    });
    chosen = dialog.Execute(nullptr);
    QCoreApplication::processEvents(); // the question's timer, when no question came
    return questions;
}

} // namespace

TEST(FileDialog, SaveAddsTheSuffixBeforeAskingToReplace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile existing(dir.filePath(QStringLiteral("plant.bin")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    const struct {
        const char* typed;
        bool replace;
        const char* chosen; // empty: no file chosen
        int questions;
    } cases[] = {
        {"plant", false, "", 1},          {"plant", true, "plant.bin", 1}, {"plant.bin", false, "", 1},
        {"plant.", false, "plant.", 0}, // its own (empty) extension: used as it stands
        {"cfg.old", false, "cfg.old", 0}, {"new", false, "new.bin", 0},
    };
    for (const auto& c : cases) {
        // A fresh dialog for each case, so no settings carry over.
        FileDialog dialog(FileDialog::Kind::Save);
        dialog.InitialDir = dir.path();
        dialog.Filter = QStringLiteral("bin файлы|*.bin");
        dialog.DefaultSuffix = QStringLiteral("bin");
        bool chosen = false;
        const QStringList questions = TypeAndSave(dialog, QString::fromUtf8(c.typed), c.replace, chosen);
        ASSERT_EQ(questions.size(), c.questions) << c.typed;
        if (c.questions > 0) {
            // The question names plant.bin, which proves the suffix was added before the check for
            // an existing file.
            EXPECT_TRUE(questions[0].contains(QStringLiteral("plant.bin"))) << questions[0].toStdString();
        }
        // A non-empty expected name means a file was chosen.
        EXPECT_EQ(chosen, *c.chosen != 0) << c.typed;
        if (chosen) {
            EXPECT_EQ(dialog.FileName, dir.filePath(QString::fromUtf8(c.chosen))) << c.typed;
        }
    }
}

TEST(FileDialog, OpensWhereTheUserMayWrite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // WritableOrHome keeps an existing writable folder. A missing path, a plain file or a
    // read-only folder falls back to the home folder.
    EXPECT_EQ(FileDialog::WritableOrHome(dir.path()), dir.path());
    EXPECT_EQ(FileDialog::WritableOrHome(dir.filePath(QStringLiteral("missing"))), QDir::homePath());
    QFile file(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(FileDialog::WritableOrHome(file.fileName()), QDir::homePath()) << "not a folder";
    // Checked only when the permission change took effect and the folder really became unwritable.
    if (QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner)
        && !QFileInfo(dir.path()).isWritable()) {
        EXPECT_EQ(FileDialog::WritableOrHome(dir.path()), QDir::homePath()); // not where root runs the tests
    }
    // Write permission is given back so that QTemporaryDir can remove the folder.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
