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
