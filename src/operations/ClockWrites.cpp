// The panel clock on the ПРОГ.-1 page: set from the PC's clock in one write of registers 7 to 12,
// or field by field from the six clock lists.
#include "Net.h"
#include "Operations.h"
#include "PageCommands.h"
#include "Shown.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Data;

namespace {

constexpr std::uint16_t HourRegister = 7;
constexpr std::uint16_t MinuteRegister = 8;
constexpr std::uint16_t SecondRegister = 9;
constexpr std::uint16_t DayRegister = 10;
constexpr std::uint16_t MonthRegister = 11;
constexpr std::uint16_t YearRegister = 12;
constexpr int FirstYear = 14; // the year list's first item, 2014

void WriteField(TForm1& form, QComboBox* list, TForm1::Command command, std::uint16_t reg, int firstValue)
{
    WriteChoice(form, list, command, true, reg, list->currentIndex() + firstValue, Awaited::WriteOk);
}

// The clock lists are editable: typed text takes the item it names, like a choice from the list,
// and text that names no item is not a clock value: the list shows what it showed before.
void TakeTypedText(QComboBox* list, TForm1& form, TForm1::Command change)
{
    const int item = list->findText(list->currentText());
    if (item < 0)
        Shown::Restore(list);
    else if (item != list->currentIndex()) {
        list->setCurrentIndex(item);
        (form.*change)();
    }
}

} // namespace

void TForm1::TimeSet_ButtClick()
{
    if (!PageCommandMayRun())
        return;
    if (DeferIfBusy(&TForm1::TimeSet_ButtClick))
        return;
    ParamSync = 1; // the lists that the sender sets to the time sent write nothing back
    SendClockFromPc();
    PendingReq = Awaited::WriteOk;
    for (QComboBox* list : {TeSComboBox2, TeSComboBox3, TeSComboBox4, TeSComboBox5, TeSComboBox6, TeSComboBox7})
        Shown::Keep(list);
}

void TForm1::TeSComboBox2Change()
{
    WriteField(*this, TeSComboBox2, &TForm1::TeSComboBox2Change, DayRegister, 1);
}

void TForm1::TeSComboBox3Change()
{
    WriteField(*this, TeSComboBox3, &TForm1::TeSComboBox3Change, MonthRegister, 1);
}

void TForm1::TeSComboBox4Change()
{
    WriteField(*this, TeSComboBox4, &TForm1::TeSComboBox4Change, YearRegister, FirstYear);
}

void TForm1::TeSComboBox5Change()
{
    WriteField(*this, TeSComboBox5, &TForm1::TeSComboBox5Change, HourRegister, 0);
}

void TForm1::TeSComboBox6Change()
{
    WriteField(*this, TeSComboBox6, &TForm1::TeSComboBox6Change, MinuteRegister, 0);
}

void TForm1::TeSComboBox7Change()
{
    WriteField(*this, TeSComboBox7, &TForm1::TeSComboBox7Change, SecondRegister, 0);
}

void RegisterClockWrites(TForm1& form)
{
    QObject::connect(form.TimeSet_Butt, &QPushButton::clicked, &form, &TForm1::TimeSet_ButtClick);
    const std::pair<QComboBox*, TForm1::Command> lists[] = {
        {form.TeSComboBox2, &TForm1::TeSComboBox2Change}, {form.TeSComboBox3, &TForm1::TeSComboBox3Change},
        {form.TeSComboBox4, &TForm1::TeSComboBox4Change}, {form.TeSComboBox5, &TForm1::TeSComboBox5Change},
        {form.TeSComboBox6, &TForm1::TeSComboBox6Change}, {form.TeSComboBox7, &TForm1::TeSComboBox7Change},
    };
    for (const auto& [list, change] : lists) {
        QObject::connect(list, &QComboBox::activated, &form, change);
        QObject::connect(list->lineEdit(), &QLineEdit::editingFinished, &form,
                         [list = list, change = change, &form] { TakeTypedText(list, form, change); });
    }
}
