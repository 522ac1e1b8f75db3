// The behaviours of our widgets that the window's handlers rely on.
#include "FileDialog.h"
#include "LogPane.h"
#include "ProgressBar.h"
#include "SpinEdit.h"
#include "StringGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

TEST(LogPane, DropsItsLastLineAndHasOneColour)
{
    LogPane pane;
    pane.Add(QStringLiteral("TX : 01 "));
    pane.Add(QStringLiteral("RX :"));
    pane.DropLastLine();
    EXPECT_EQ(pane.Lines(), QStringList{QStringLiteral("TX : 01 ")});
    pane.DropLastLine();
    EXPECT_TRUE(pane.Lines().isEmpty());
    pane.DropLastLine(); // nothing left: nothing happens
    EXPECT_TRUE(pane.Lines().isEmpty());
    pane.SetColor(QColor(255, 0, 0));
    EXPECT_EQ(pane.Color(), QColor(255, 0, 0));
    pane.show(); // a hidden pane takes its colour when it is shown, with its lines
    EXPECT_EQ(pane.palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST(LogPane, ShowsItsLinesOnceTheEventLoopTurns)
{
    LogPane pane;
    pane.show();
    const auto shown = [&pane] {
        QCoreApplication::processEvents();
        return pane.toPlainText();
    };
    pane.Add(QStringLiteral("TX : 01 "));
    pane.Add(QStringLiteral("RX :"));
    EXPECT_EQ(shown(), QStringLiteral("TX : 01 \nRX :"));
    pane.DropLastLine();
    pane.Add(QStringLiteral("RX : 02 "));
    pane.Add(QStringLiteral("   : ОК."));
    EXPECT_EQ(shown(), QStringLiteral("TX : 01 \nRX : 02 \n   : ОК."));
    pane.Add(QStringLiteral("a\nb"));
    EXPECT_EQ(pane.Lines().size(), 5);
    pane.Clear();
    pane.Add(QStringLiteral("TX : 03 "));
    EXPECT_EQ(shown(), QStringLiteral("TX : 03 "));
    pane.Clear();
    EXPECT_EQ(shown(), QString());
    pane.setPlainText(QStringLiteral("TX :\nRX :")); // as the form puts its initial text
    EXPECT_EQ(pane.Lines(), (QStringList{QStringLiteral("TX :"), QStringLiteral("RX :")}));
    pane.DropLastLine();
    EXPECT_EQ(shown(), QStringLiteral("TX :"));

    pane.hide(); // a hidden pane catches up when it is shown
    pane.Add(QStringLiteral("RX :"));
    EXPECT_EQ(shown(), QStringLiteral("TX :"));
    pane.show();
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("TX :\nRX :"));
}

TEST(ProgressBar, HoldsPositionsOutsideItsRangeAtTheNearerEnd)
{
    ProgressBar bar;
    bar.setRange(0, 247);
    bar.SetPosition(248);
    EXPECT_EQ(bar.value(), 247);
    bar.SetPosition(-3);
    EXPECT_EQ(bar.value(), 0);
}

TEST(SpinEdit, ChangeIsRaisedForProgramSetsToo)
{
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
    grid.OnSelectCell = [&](int col, int row, bool& allow) {
        selects.emplace_back(col, row);
        allow = row != 3;
    };
    const auto click = [&](int col, int row) {
        const QPoint at = grid.visualRect(grid.model()->index(row, col)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &press);
    };
    click(1, 2);
    click(1, 2);
    click(0, 0); // the heading row is not selectable
    click(2, 3); // refused by the handler
    EXPECT_EQ(selects, (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}, {2, 3}}));
    EXPECT_EQ(grid.Row(), 2);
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
    press(Qt::Key_X, QStringLiteral("x")); // typing searches nothing
    EXPECT_EQ(grid.Row(), 1);
    press(Qt::Key_Down);
    press(Qt::Key_Down); // refused by the handler
    EXPECT_EQ(grid.Row(), 2);
    press(Qt::Key_Up);
    press(Qt::Key_Up); // the heading row is not selectable
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(selects, (std::vector<std::pair<int, int>>{{0, 2}, {0, 3}, {0, 1}}));
    press(Qt::Key_Escape);
    EXPECT_EQ(keys, QStringLiteral("x\x1b"));
}

TEST(FileDialog, KeepsItsSettingsBetweenUses)
{
    FileDialog dialog(FileDialog::Kind::Open);
    dialog.Title = QStringLiteral("Firmware");
    QStringList titles;
    FileDialog::AnswerHook = [&](const FileDialog& d) {
        titles << d.Title;
        return QStringLiteral("/tmp/a.bin");
    };
    EXPECT_TRUE(dialog.Execute(nullptr));
    EXPECT_TRUE(dialog.Execute(nullptr));
    EXPECT_EQ(titles, (QStringList{"Firmware", "Firmware"}));
    EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/a.bin"));
    FileDialog::AnswerHook = [](const FileDialog&) { return QString(); };
    EXPECT_FALSE(dialog.Execute(nullptr));
    FileDialog::AnswerHook = nullptr;
}
