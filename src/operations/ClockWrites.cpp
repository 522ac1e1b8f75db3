// The panel clock on the ПРОГ.-1 page: set from the PC's clock in one write of registers 7 to 12,
// or field by field from the six clock lists.
#include "Crc.h"
#include "Net.h"
#include "Operations.h"
#include "PageCommands.h"
#include "Shown.h"

#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

using namespace Data;

namespace {

constexpr int FirstYear = 14; // the year list's first item, 2014
constexpr int ClockTimeoutMs = 2000;
constexpr std::uint16_t ClockRegisters = 6; // hour to year

// The six clock lists with the register each one writes.
std::array<std::pair<QComboBox*, std::uint16_t>, ClockRegisters> ClockLists(const TForm1& form)
{
    return {{{form.TeSComboBox5, PanelReg::Hour},
             {form.TeSComboBox6, PanelReg::Minute},
             {form.TeSComboBox7, PanelReg::Second},
             {form.TeSComboBox2, PanelReg::Day},
             {form.TeSComboBox3, PanelReg::Month},
             {form.TeSComboBox4, PanelReg::Year}}};
}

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

void SendClockFromPc()
{
    TForm1& form = *Form1;
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const int yy = d.year() % 100;
    form.TeSComboBox5->setCurrentIndex(t.hour());
    form.TeSComboBox6->setCurrentIndex(t.minute());
    form.TeSComboBox7->setCurrentIndex(t.second());
    form.TeSComboBox2->setCurrentIndex(d.day() - 1);
    form.TeSComboBox3->setCurrentIndex(d.month() - 1);
    form.TeSComboBox4->setCurrentIndex(std::clamp(yy - FirstYear, 0, form.TeSComboBox4->count() - 1));

    const std::uint8_t head[] = {DevAddr, 0x10, 0x00, PanelReg::Hour, 0x00, 0x06, 0x0C};
    std::copy(std::begin(head), std::end(head), IoBuf.begin());
    const int fields[] = {t.hour(), t.minute(), t.second(), d.day(), d.month(), yy};
    for (int i = 0; i < 6; ++i) {
        IoBuf[7 + 2 * i] = 0;
        IoBuf[8 + 2 * i] = static_cast<std::uint8_t>(fields[i]);
    }
    AppendCrc(IoBuf.data(), 19);
    SendRawFrame(QByteArray(reinterpret_cast<const char*>(IoBuf.data()), IoBufSize), 21, 8, ClockTimeoutMs,
                 form.TeMemo1);
}

void TForm1::TimeSet_ButtClick()
{
    if (!MayRun(CommandKind::Page))
        return;
    if (DeferIfBusy(&TForm1::TimeSet_ButtClick, CommandTarget::Writing(PanelReg::Hour, ClockRegisters)))
        return;
    // A field whose own write waits to go after this one keeps showing the value it will be given.
    std::vector<std::pair<QComboBox*, int>> waiting;
    for (const auto& [list, reg] : ClockLists(*this))
        if (WriteParked(reg))
            waiting.emplace_back(list, list->currentIndex());
    ParamSync = 1; // the lists that the sender sets to the time sent write nothing back
    SendClockFromPc();
    PendingReq = Awaited::WriteOk;
    for (const auto& field : ClockLists(*this))
        Shown::Keep(field.first);
    for (const auto& [list, item] : waiting)
        list->setCurrentIndex(item);
}

void TForm1::TeSComboBox2Change()
{
    WriteField(*this, TeSComboBox2, &TForm1::TeSComboBox2Change, PanelReg::Day, 1);
}

void TForm1::TeSComboBox3Change()
{
    WriteField(*this, TeSComboBox3, &TForm1::TeSComboBox3Change, PanelReg::Month, 1);
}

void TForm1::TeSComboBox4Change()
{
    WriteField(*this, TeSComboBox4, &TForm1::TeSComboBox4Change, PanelReg::Year, FirstYear);
}

void TForm1::TeSComboBox5Change()
{
    WriteField(*this, TeSComboBox5, &TForm1::TeSComboBox5Change, PanelReg::Hour, 0);
}

void TForm1::TeSComboBox6Change()
{
    WriteField(*this, TeSComboBox6, &TForm1::TeSComboBox6Change, PanelReg::Minute, 0);
}

void TForm1::TeSComboBox7Change()
{
    WriteField(*this, TeSComboBox7, &TForm1::TeSComboBox7Change, PanelReg::Second, 0);
}

void RegisterClockWrites(TForm1& form)
{
    const std::pair<QComboBox * TForm1::*, TForm1::Command> lists[] = {
        {&TForm1::TeSComboBox2, &TForm1::TeSComboBox2Change}, {&TForm1::TeSComboBox3, &TForm1::TeSComboBox3Change},
        {&TForm1::TeSComboBox4, &TForm1::TeSComboBox4Change}, {&TForm1::TeSComboBox5, &TForm1::TeSComboBox5Change},
        {&TForm1::TeSComboBox6, &TForm1::TeSComboBox6Change}, {&TForm1::TeSComboBox7, &TForm1::TeSComboBox7Change},
    };
    int number = 2;
    for (const auto& [member, change] : lists)
        form.*member = FormControl<QComboBox>(form, QStringLiteral("TeSComboBox%1").arg(number++));
    form.TeSComboBox4->setEditText(QStringLiteral("2012")); // no year chosen until the panel's clock is read

    QObject::connect(form.TimeSet_Butt, &QPushButton::clicked, &form, &TForm1::TimeSet_ButtClick);
    for (const auto& [member, change] : lists) {
        QComboBox* list = form.*member;
        Shown::Keep(list); // what the form shows at the start counts as held until the panel has been read
        QObject::connect(list, &QComboBox::activated, &form, change);
        QObject::connect(list->lineEdit(), &QLineEdit::editingFinished, &form,
                         [list, change = change, &form] { TakeTypedText(list, form, change); });
    }
}
