#include "DropDownList.h"

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
}

void DropDownList::hidePopup()
{
    QComboBox::hidePopup();
    // The list takes the chosen item only after it has hidden the drop-down; the close-up is
    // reported once that is done.
    QMetaObject::invokeMethod(this, &DropDownList::CloseUp, Qt::QueuedConnection);
}
