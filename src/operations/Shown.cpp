#include "Shown.h"

#include "ScrollBar.h"
#include "TForm1.h"

#include <QComboBox>
#include <QVariant>

namespace {

constexpr const char* Held = "kzulShown";
constexpr const char* HeldText = "kzulShownText";  // an editable list's text, also with no item
constexpr const char* Chosen = "kzulChosen";       // a choice waiting to be written
constexpr const char* ChosenFor = "kzulChosenFor"; // the register it waits for

// The control's choice still waits among the parked commands.
bool Waiting(const QObject* control)
{
    const QVariant reg = control->property(ChosenFor);
    return reg.isValid() && Form1->WriteParked(static_cast<std::uint16_t>(reg.toUInt()));
}

void MarkChosen(QObject* control, int value, std::uint16_t reg)
{
    control->setProperty(Chosen, value);
    control->setProperty(ChosenFor, reg);
}

void Unchoose(QObject* control)
{
    control->setProperty(ChosenFor, QVariant());
}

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
    Unchoose(list);
}

void Shown::Keep(ScrollBar* bar, int position)
{
    bar->setProperty(Held, position);
    Unchoose(bar);
}

void Shown::Choose(QComboBox* list, std::uint16_t reg)
{
    MarkChosen(list, list->currentIndex(), reg);
}

void Shown::Choose(ScrollBar* bar, int position, std::uint16_t reg)
{
    MarkChosen(bar, position, reg);
}

void Shown::Restore(QComboBox* list)
{
    if (Waiting(list)) {
        list->setCurrentIndex(list->property(Chosen).toInt());
        return;
    }
    list->setCurrentIndex(list->property(Held).toInt());
    if (list->isEditable())
        list->setEditText(list->property(HeldText).toString()); // typed text that named no item goes too
}

void Shown::Restore(ScrollBar* bar)
{
    bar->setValue((Waiting(bar) ? bar->property(Chosen) : bar->property(Held)).toInt());
}
