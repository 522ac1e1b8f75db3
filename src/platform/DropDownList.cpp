#include "DropDownList.h"

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
}

void DropDownList::showPopup()
{
    dropped_ = true;
    QComboBox::showPopup();
}

void DropDownList::hidePopup()
{
    QComboBox::hidePopup();
    // The drop-down may be hidden more than once as it closes; it closed up once.
    if (!dropped_)
        return;
    dropped_ = false;
    // The list takes the chosen item only after it has hidden the drop-down; the close-up is
    // reported once that is done.
    QMetaObject::invokeMethod(this, &DropDownList::CloseUp, Qt::QueuedConnection);
}
