#include "ToolActions.h"

#include <QAction>
#include <QToolBar>

QAction* BindToolAction(TForm1& form, const char* name, TForm1::Command click, QStyle::StandardPixmap icon)
{
    auto* action = form.findChild<QAction*>(QString::fromLatin1(name));
    if (!action)
        qFatal("kzul: the form has no button %s", name);
    action->setIcon(form.style()->standardIcon(icon));
    if (QWidget* button = form.TeToolBar1->widgetForAction(action))
        button->setAccessibleName(action->toolTip());
    QObject::connect(action, &QAction::triggered, &form, click);
    return action;
}
