/*
 * Helpers for tool bar buttons. BindToolAction finds the form's action by name, gives it a
 * standard icon, copies its hint to the button's accessible name and connects its click to a form
 * command. KeepPlaceWhenHidden inserts a blank before the action.
 */
#include "ToolActions.h"

#include "FormControl.h"

#include <QAction>
#include <QToolBar>

QAction* BindToolAction(TForm1& form, const char* name, TForm1::Command click, QStyle::StandardPixmap icon)
{
    auto* action = FormControl<QAction>(form, QString::fromLatin1(name));
    action->setIcon(form.style()->standardIcon(icon));
    if (QWidget* button = form.TeToolBar1->widgetForAction(action))
        button->setAccessibleName(action->toolTip());
    QObject::connect(action, &QAction::triggered, &form, click);
    return action;
}

void KeepPlaceWhenHidden(QToolBar* bar, QAction* action)
{
    auto* blank = new QWidget(bar);
    blank->setFixedSize(bar->widgetForAction(action)->sizeHint());
    QAction* place = bar->insertWidget(action, blank);
    const auto follow = [action, place] { place->setVisible(!action->isVisible()); };
    // Sets the blank once now, because the signal reports only later changes.
    follow();
    QObject::connect(action, &QAction::visibleChanged, place, follow);
}
