/*
 * Turns the spin box's valueChanged into Change only for the user's edits, while SetValue always
 * emits Change itself, even when the value stays the same.
 */
#include "SpinEdit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent)
{
    connect(this, &QSpinBox::valueChanged, this, [this] {
        if (!settingValue_)
            emit Change();
    });
}

int SpinEdit::Value() const
{
    bool ok = false;
    // Empty or non-numeric text gives the minimum; 500 in a range of 0 to 100 gives 100.
    const int typed = cleanText().trimmed().toInt(&ok);
    return ok ? qBound(minimum(), typed, maximum()) : minimum();
}

void SpinEdit::SetValue(int value)
{
    settingValue_ = true;
    setValue(qBound(minimum(), value, maximum()));
    settingValue_ = false;
    emit Change();
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter) { // take what is typed, as the field reads it, before the box restores its text
        settingValue_ = true;
        // settingValue_ keeps this from emitting Change; EnterPressed follows once the box has
        // handled the key.
        setValue(Value());
        settingValue_ = false;
    }
    QSpinBox::keyPressEvent(event);
    if (enter)
        emit EnterPressed();
}
