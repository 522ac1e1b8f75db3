// The ПРОГ.-1 page's one-register writes: the two interface speeds, the bus address, and the four
// scroll bars, whose writes wait in SavedWrite when a job's reply is awaited; and the echoes that
// show what the panel took.
#include "Dispatch.h"
#include "Net.h"
#include "Operations.h"
#include "PageCommands.h"
#include "ParamTexts.h"
#include "Shown.h"
#include "SoundRegister.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using namespace Data;

namespace {

constexpr int TrimZero = 0x707F;

// One scroll bar's write: its register, the value of a position, the echo's reply code, and the
// caption that shows a position while the thumb is dragged.
struct BarWrite {
    ScrollBar* TForm1::*bar;
    std::uint16_t reg;
    std::uint8_t echo;
    std::uint16_t (*value)(int position);
    void (*caption)(TForm1& form, int position);
};

const BarWrite BarWrites[] = {
    {&TForm1::TeScrollBar1, PanelReg::Contrast, Awaited::ContrastEcho,
     [](int p) { return static_cast<std::uint16_t>(0xA900 + p); },
     [](TForm1& f, int p) { f.TeGroupBox10->setTitle(ContrastCaption(p)); }},
    {&TForm1::TeScrollBar2, PanelReg::Sound, Awaited::SoundBlockEcho, SoundValue,
     [](TForm1& f, int p) { f.TeGroupBox3->setTitle(SoundCaption(p)); }},
    {&TForm1::TeScrollBar3, PanelReg::ClockTrim, Awaited::ClockTrimEcho,
     [](int p) { return static_cast<std::uint16_t>(TrimZero + p); },
     [](TForm1& f, int p) { f.Label1->setText(ClockTrimCaption(p)); }},
    {&TForm1::TeScrollBar4, PanelReg::ExtraTimeout, Awaited::ExtraTimeoutEcho,
     [](int p) { return static_cast<std::uint16_t>(p * 16); },
     [](TForm1& f, int p) { f.TeLabel9->setText(ExtraTimeoutText(p * 10)); }},
};

const BarWrite& BarWriteOf(const TForm1& form, const ScrollBar* bar)
{
    for (const BarWrite& row : BarWrites)
        if (form.*row.bar == bar)
            return row;
    return BarWrites[0];
}

// A bar whose position is not written goes back to the position the panel holds, with its caption.
void PutBack(TForm1& form, ScrollBar* bar)
{
    Shown::Restore(bar);
    BarWriteOf(form, bar).caption(form, bar->value());
}

void SendSavedWrite(TForm1& form)
{
    ParamSync = 1;
    SendWriteRegister(SavedWrite.Register, SavedWrite.Value, form.TeMemo1);
    PendingReq = SavedWrite.ReplyCode;
    if (form.SavedBar)
        Shown::Keep(form.SavedBar, form.SavedPos);
    form.SavedBar = nullptr;
}

void Scroll(TForm1& form, const BarWrite& row, int code, int pos)
{
    ScrollBar* bar = form.*row.bar;
    // While a page read or another scroll write is awaited, and in a job that takes no settings,
    // nothing is written: the bar goes back at the end of the scroll. A bar whose earlier write
    // still waits takes the new position in its place.
    const bool held = (ParamSync == 1 && !form.WriteParked(row.reg)) || !MayRun(CommandKind::Setting);
    switch (code) {
    case ScrollBar::ThumbTrack:
        if (!held)
            row.caption(form, pos);
        return;
    case ScrollBar::EndScroll: return;
    case ScrollBar::Top:
    case ScrollBar::Bottom: // an end of the bar is not a value to write: it is not shown either
        Shown::Restore(bar);
        return;
    default: break;
    }
    if (held) {
        PutBack(form, bar);
        return;
    }
    const SavedWriteRecord write{row.reg, row.value(pos), row.echo};
    SavedWrite = write;
    form.SavedBar = bar;
    form.SavedPos = pos;
    // Each bar's write waits on its own: the hidden button sends it when its turn comes.
    const auto sendLater = [&form, write, bar, pos] {
        SavedWrite = write;
        form.SavedBar = bar;
        form.SavedPos = pos;
        form.ScrollButtClick();
    };
    if (form.DeferIfBusy(sendLater, CommandTarget::Writing(row.reg))) {
        Shown::Choose(bar, pos, row.reg);
        return;
    }
    SendSavedWrite(form);
}

} // namespace

void WriteChoice(TForm1& form, QComboBox* list, TForm1::Command command, bool syncGuard, std::uint16_t reg, int value,
                 std::uint8_t awaited)
{
    if (!MayRun(CommandKind::Page) || (syncGuard && ParamSync == 1 && !form.WriteParked(reg))
        || list->currentIndex() < 0) {
        Shown::Restore(list);
        return;
    }
    if (form.DeferIfBusy(command, CommandTarget::Writing(reg))) {
        Shown::Choose(list, reg);
        return;
    }
    SendWriteRegister(reg, static_cast<std::uint16_t>(value), form.TeMemo1);
    PendingReq = awaited;
    Shown::Keep(list);
}

void TForm1::TeSComboBox1Change()
{
    WriteChoice(*this, TeSComboBox1, &TForm1::TeSComboBox1Change, false, PanelReg::ExternalSpeed,
                TeSComboBox1->currentIndex() + 1, Awaited::BaudWrite);
}

void TForm1::TeSComboBox8Change()
{
    WriteChoice(*this, TeSComboBox8, &TForm1::TeSComboBox8Change, true, PanelReg::InternalSpeed,
                TeSComboBox8->currentIndex() + 1, Awaited::WriteOk);
}

void TForm1::AddrC_ButtClick()
{
    if (!MayRun(CommandKind::Page))
        return;
    if (DeferIfBusy(&TForm1::AddrC_ButtClick, CommandTarget::Writing(PanelReg::Address)))
        return;
    DevAddr = static_cast<std::uint8_t>(TeSpinEdit1->Value() & 0xFF); // the panel's present address
    const auto moved = static_cast<std::uint8_t>(TeSpinEdit2->Value() & 0xFF);
    SendWriteRegister(PanelReg::Address, moved, TeMemo1);
    PendingReq = Awaited::AddressWrite;
    // A panel given a new bus address may echo the write from the old address or already from the
    // new one; either way it has moved.
    MovedAddress = moved;
}

void TForm1::TeScrollBar1Scroll(int code, int pos)
{
    Scroll(*this, BarWrites[0], code, pos);
}

void TForm1::TeScrollBar2Scroll(int code, int pos)
{
    Scroll(*this, BarWrites[1], code, pos);
}

void TForm1::TeScrollBar3Scroll(int code, int pos)
{
    Scroll(*this, BarWrites[2], code, pos);
}

void TForm1::TeScrollBar4Scroll(int code, int pos)
{
    Scroll(*this, BarWrites[3], code, pos);
}

void TForm1::ScrollButtClick()
{
    if (!MayRun(CommandKind::Setting)) {
        if (SavedBar)
            PutBack(*this, SavedBar);
        SavedBar = nullptr;
        return;
    }
    if (DeferIfBusy(&TForm1::ScrollButtClick, CommandTarget::Writing(SavedWrite.Register)))
        return;
    SendSavedWrite(*this);
}

namespace {

std::uint8_t EchoLow()
{
    return IoBuf[5];
}

std::uint16_t EchoWord()
{
    return static_cast<std::uint16_t>(ReplyWord(4));
}

} // namespace

void TForm1::OnContrastWritten()
{
    TeGroupBox10->setTitle(ContrastCaption(EchoLow()));
}

void TForm1::OnClockTrimWritten()
{
    Label1->setText(ClockTrimCaption(EchoWord() - TrimZero));
}

void TForm1::OnSoundBlockWritten()
{
    TeGroupBox3->setTitle(SoundEchoCaption(EchoLow()));
}

void TForm1::OnExtraTimeoutWritten()
{
    TeLabel9->setText(ExtraTimeoutOfRegister(EchoWord()));
}

void RegisterParamWrites(TForm1& form)
{
    form.TeSpinEdit2 = FormControl<SpinEdit>(form, QStringLiteral("TeSpinEdit2"));
    form.TeSpinEdit2->SetValue(DevAddr);
    form.ScrollButt = FormControl<QPushButton>(form, QStringLiteral("ScrollButt"));
    QObject::connect(form.TeSComboBox1, &QComboBox::activated, &form, &TForm1::TeSComboBox1Change);
    QObject::connect(form.TeSComboBox8, &QComboBox::activated, &form, &TForm1::TeSComboBox8Change);
    QObject::connect(form.AddrC_Butt, &QPushButton::clicked, &form, &TForm1::AddrC_ButtClick);
    QObject::connect(form.TeScrollBar1, &ScrollBar::Scroll, &form, &TForm1::TeScrollBar1Scroll);
    QObject::connect(form.TeScrollBar2, &ScrollBar::Scroll, &form, &TForm1::TeScrollBar2Scroll);
    QObject::connect(form.TeScrollBar3, &ScrollBar::Scroll, &form, &TForm1::TeScrollBar3Scroll);
    QObject::connect(form.TeScrollBar4, &ScrollBar::Scroll, &form, &TForm1::TeScrollBar4Scroll);
    // The echoes show what the panel took; each is taken as it comes.
    const std::pair<std::uint8_t, TForm1::Command> echoes[] = {
        {Awaited::ContrastEcho, &TForm1::OnContrastWritten},
        {Awaited::ClockTrimEcho, &TForm1::OnClockTrimWritten},
        {Awaited::SoundBlockEcho, &TForm1::OnSoundBlockWritten},
        {Awaited::ExtraTimeoutEcho, &TForm1::OnExtraTimeoutWritten}};
    for (const auto& echo : echoes)
        Dispatch::Register(0x06, echo.first, [&form, handler = echo.second] {
            (form.*handler)();
            return Verdict::Taken;
        });
}
