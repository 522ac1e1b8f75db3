#include "Shown.h"

#include "ScrollBar.h"

#include <QComboBox>
#include <QVariant>

namespace {

constexpr const char* Held = "kzulShown";
constexpr const char* HeldText = "kzulShownText"; // an editable list's text, also with no item

} // namespace

void Shown::Set(QComboBox* list, int index)
{
    list->setCurrentIndex(index);
    Keep(list);
}

void Shown::Set(ScrollBar* bar, int position)
{
    bar->setValue(position);
    Keep(bar, bar->value()); // as the bar's range holds it
}

void Shown::Keep(QComboBox* list)
{
    list->setProperty(Held, list->currentIndex());
    list->setProperty(HeldText, list->currentText());
}

void Shown::Keep(ScrollBar* bar, int position)
{
    bar->setProperty(Held, position);
}

void Shown::Restore(QComboBox* list)
{
    list->setCurrentIndex(list->property(Held).toInt());
    if (list->isEditable())
        list->setEditText(list->property(HeldText).toString()); // typed text that named no item goes too
}

void Shown::Restore(ScrollBar* bar)
{
    bar->setValue(Of(bar));
}

int Shown::Of(const ScrollBar* bar)
{
    return bar->property(Held).toInt();
}
