#pragma once
// The main window on its КОНФИГ.-2 page, shown offscreen, with the user's mouse and keys.
#include "Auto.h"
#include "Catalogue.h"
#include "ConfigImage.h"
#include "DropDownList.h"
#include "EngineFixture.h"
#include "NetNodes.h"
#include "Wiring.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

// Lets the grids lay out; a scroll bar is shown or hidden a pass after the rows change.
inline void Settle()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}

// The wired window as the user finds the page: activated, on КОНФИГ.-2.
inline void OpenAutoPage(TForm1& form)
{
    form.FormActivate();
    form.TePageControl1->setCurrentWidget(form.findChild<QWidget*>(QStringLiteral("TeTabSheet4")));
    form.show();
    Settle();
}

inline void Mouse(StringGrid* grid, QEvent::Type type, int col, int row)
{
    const QPoint at = grid->CellRect(col, row).center();
    QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &event);
}

inline void Click(StringGrid* grid, int col, int row)
{
    Mouse(grid, QEvent::MouseButtonPress, col, row);
}

// A double click is a press (which selects) and then the double click itself.
inline void DoubleClick(StringGrid* grid, int col, int row)
{
    Click(grid, col, row);
    Mouse(grid, QEvent::MouseButtonDblClick, col, row);
}

inline void Escape(QWidget* widget)
{
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QApplication::sendEvent(widget, &event);
}

// The user drops the event list down and takes item (-1: closes it without choosing).
inline void Choose(TForm1& form, int item)
{
    DropDownList* box = form.EventBox;
    box->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView* list = box->view();
    if (item >= 0)
        list->setCurrentIndex(box->model()->index(item, 0));
    QKeyEvent key(QEvent::KeyPress, item >= 0 ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(list, &key);
    QCoreApplication::processEvents();
}

struct ZonePlace {
    int node;
    int zone;
};

// Adds a rule after the selected one and makes it with the mouse: each side picked in the
// pickers, then its event and command chosen by their place in the lists.
inline void MakeRule(TForm1& form, ZonePlace act, int eventItem, ZonePlace exe, int commandItem)
{
    form.AddAuto_Butt->click();
    const int row = Data::AutoRow + 1;
    const std::pair<int, ZonePlace> sides[] = {{1, act}, {5, exe}};
    for (const auto& [col, place] : sides) {
        Click(form.AutoGrid, col, row);
        DoubleClick(form.AutoGrid, col, row);
        Click(form.AutoNodeGrid, 1, place.node + 1);
        DoubleClick(form.AutoZoneGrid, 1, place.zone + 1);
    }
    const std::pair<int, int> codes[] = {{3, eventItem}, {7, commandItem}};
    for (const auto& [col, item] : codes) {
        DoubleClick(form.AutoGrid, col, row);
        Choose(form, item);
    }
}

inline QStringList RowTexts(StringGrid* grid, int row)
{
    QStringList texts;
    for (int col = 0; col < grid->ColCount(); ++col)
        texts << grid->Cell(col, row);
    return texts;
}

class AutoPageTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        OpenAutoPage(*form);
    }

    static void AddNodes(std::initializer_list<int> types)
    {
        for (int type : types)
            ASSERT_EQ(AddNode(static_cast<std::uint8_t>(type)), OpDone) << type;
    }
    void Choose(int item) { ::Choose(*form, item); }
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < form->EventBox->count(); ++i)
            items << form->EventBox->itemText(i);
        return items;
    }
    bool PickersShown() const { return !form->AutoNodeGrid->isHidden() && !form->AutoZoneGrid->isHidden(); }
};
