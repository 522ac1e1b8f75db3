#pragma once
// The main window on its КОНФИГ.-2 page, shown offscreen, with the user's mouse and keys.
#include "Auto.h"
#include "Catalogue.h"
#include "ConfigImage.h"
#include "DropDownList.h"
#include "EngineFixture.h"
#include "NetNodes.h"
#include "Transfer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabWidget>

class AutoPageTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        AutoPage = {};
        NodePage = {};
        SetUpConfigTransfer(*form);
        form->FormActivate();
        form->TePageControl1->setCurrentWidget(form->findChild<QWidget*>(QStringLiteral("TeTabSheet4")));
        form->show();
        QCoreApplication::processEvents();
    }

    static void AddNodes(std::initializer_list<int> types)
    {
        for (int type : types)
            ASSERT_EQ(AddNode(static_cast<std::uint8_t>(type)), OpDone) << type;
    }

    // Lets the grids lay out; a scroll bar is shown or hidden a pass after the rows change.
    static void Settle()
    {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    }
    static QPoint CellCentre(StringGrid* grid, int col, int row)
    {
        return grid->visualRect(grid->model()->index(row, col)).center();
    }
    static void Mouse(StringGrid* grid, QEvent::Type type, int col, int row)
    {
        const QPoint at = CellCentre(grid, col, row);
        QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &event);
    }
    static void Click(StringGrid* grid, int col, int row) { Mouse(grid, QEvent::MouseButtonPress, col, row); }
    // A double click is a press (which selects) and then the double click itself.
    static void DoubleClick(StringGrid* grid, int col, int row)
    {
        Click(grid, col, row);
        Mouse(grid, QEvent::MouseButtonDblClick, col, row);
    }
    static void Escape(QWidget* widget)
    {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QApplication::sendEvent(widget, &event);
    }
    // The user drops the event list down and takes item (-1: closes it without choosing).
    void Choose(int item)
    {
        DropDownList* box = form->EventBox;
        box->showPopup();
        QCoreApplication::processEvents();
        QAbstractItemView* list = box->view();
        if (item >= 0)
            list->setCurrentIndex(box->model()->index(item, 0));
        QKeyEvent key(QEvent::KeyPress, item >= 0 ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(list, &key);
        QCoreApplication::processEvents();
    }
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < form->EventBox->count(); ++i)
            items << form->EventBox->itemText(i);
        return items;
    }
    static QStringList RowTexts(StringGrid* grid, int row)
    {
        QStringList texts;
        for (int col = 0; col < grid->ColCount(); ++col)
            texts << grid->Cell(col, row);
        return texts;
    }
    bool PickersShown() const { return !form->AutoNodeGrid->isHidden() && !form->AutoZoneGrid->isHidden(); }
};
