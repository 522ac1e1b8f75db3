#pragma once
// The main window with the КОНФИГ.-1 page shown, and the user's hand on it: clicks, double
// clicks and keys go to the widgets as the user's would.
#include "Catalogue.h"
#include "GridCells.h"
#include "Texts.h"
#include "TransferFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

inline void SendMouse(StringGrid* grid, QEvent::Type type, int col, int row)
{
    grid->scrollTo(grid->IndexOf(col, row));
    const QPoint at = grid->CellRect(col, row).center();
    QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &event);
}

// A click on a cell: its select event comes first.
inline void ClickCell(StringGrid* grid, int col, int row)
{
    SendMouse(grid, QEvent::MouseButtonPress, col, row);
    SendMouse(grid, QEvent::MouseButtonRelease, col, row);
}

// A double click, preceded by its click.
inline void DoubleClickCell(StringGrid* grid, int col, int row)
{
    ClickCell(grid, col, row);
    SendMouse(grid, QEvent::MouseButtonDblClick, col, row);
    SendMouse(grid, QEvent::MouseButtonRelease, col, row);
}

inline void PressKey(QWidget* widget, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

inline void PressEnter(QWidget* widget)
{
    PressKey(widget, Qt::Key_Return);
}

// Types text character by character, as keys.
inline void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        PressKey(widget, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, QString(c));
}

// Every cell of the grid with its user-set mark, row by row.
inline QStringList GridText(StringGrid* grid)
{
    QStringList out;
    for (int row = 0; row < grid->RowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid->ColCount(); ++col)
            cells << grid->Cell(col, row) + (CellMarked(grid, col, row) ? QStringLiteral("*") : QString());
        out << cells.join(u'|');
    }
    return out;
}

inline void ShowNodePage(TForm1& form)
{
    form.show();
    form.FormActivate();
    form.TePageControl1->setCurrentWidget(form.TeTabSheet12);
}

class NodePageTest : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        ShowNodePage(*form);
    }
    QPushButton* Button(const char* name) const
    {
        return form->Add_Box->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    void Add(const char* button) { Button(button)->click(); }
    // Adds nodes of the given types through their buttons.
    void AddTypes(std::initializer_list<int> types)
    {
        for (int type : types) {
            for (QPushButton* b : form->Add_Box->findChildren<QPushButton*>())
                if (b->toolTip().endsWith(QStringLiteral("0x") + ByteToHex(static_cast<std::uint8_t>(type)))) {
                    b->click();
                    break;
                }
        }
    }
    QString NodeCell(int col, int row) const { return form->NodesGrid->Cell(col, row); }
    QString ZoneCell(int col, int row) const { return form->ZoneGrid->Cell(col, row); }
    QLineEdit* SpinText() const { return form->AddrEdit->findChild<QLineEdit*>(); }
};
