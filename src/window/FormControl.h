#pragma once
// Finds a control by the name the form gives it. A form without it is not this program's form: the
// program stops at once and names the control it missed.
#include <QObject>
#include <QString>

template <typename T>
T* FormControl(const QObject& form, const QString& name)
{
    T* control = form.findChild<T*>(name);
    if (!control)
        qFatal("kzul: the form has no control %s", qPrintable(name));
    return control;
}
