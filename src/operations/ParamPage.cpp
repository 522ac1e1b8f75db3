// The ПРОГ.-1 page: the parameter block (registers 0 to 23) read each time the page is shown or
// its button pressed, and shown in the page's controls.
#include "Dispatch.h"
#include "Net.h"
#include "Operations.h"
#include "PageCommands.h"
#include "PanelReplies.h"
#include "ParamTexts.h"
#include "Shown.h"
#include "SoundRegister.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTime>

#include <algorithm>

using namespace Data;

namespace {

// The block covers registers 0 to 23, so a reply is taken only when its byte count in IoBuf[2] is
// 48.
constexpr std::uint16_t BlockRegisters = 24;
constexpr std::uint8_t BlockBytes = 2 * BlockRegisters;
// The clock-trim register's value at trim 0: the bar shows the register less this value, so 0x7081
// shows +2.
constexpr int TrimZero = 0x707F;
// An extra time-out register above this puts its bar at 0.
constexpr std::uint16_t MaxExtraTimeout = 4800;

const QString WrongLength = QStringLiteral("   : НЕВЕРНАЯ ДЛИНА ОТВЕТА.");

// A clock field's item: the value less the first item's value, or fallback when the list has no
// item for it.
int ClockItem(int value, int first, int last, int below, int above)
{
    // For example, with the day list (first 1, last 31, below 0, above 30), day 5 gives item 4,
    // day 0 gives item 0 and day 40 gives item 30.
    if (value < first)
        return below;
    return value > last ? above : value - first;
}

int SecondsOfDay(int hour, int minute, int second)
{
    return hour * 3600 + minute * 60 + second;
}

} // namespace

// ParamSync is set before the read goes out, so the page's lists, bars and radios write nothing
// while the reply fills them. PendingReq routes the reply to the page's handler. When busy, the
// page's handler is parked and none of this happens yet.
void ReadPageBlock(TForm1& form, TForm1::Command command, std::uint16_t count, std::uint8_t awaited)
{
    if (form.DeferIfBusy(command, CommandTarget::Reading(0, count)))
        return;
    ParamSync = 1;
    SendReadRegisters(0, count, form.TeMemo1);
    PendingReq = awaited;
}

void TForm1::TeTabSheet3Show()
{
    // Showing the page is checked as its own kind of command, apart from the button's Page kind.
    if (!MayRun(CommandKind::ParamPageShow))
        return;
    ReadPageBlock(*this, &TForm1::TeTabSheet3Show, BlockRegisters, Awaited::ParamBlock);
}

void TForm1::QueryA_ButtClick()
{
    if (!MayRun(CommandKind::Page))
        return;
    ReadPageBlock(*this, &TForm1::QueryA_ButtClick, BlockRegisters, Awaited::ParamBlock);
}

Verdict TForm1::OnPanelParams()
{
    // A block of another length or from another kind of device changes nothing, and says so.
    if (IoBuf[2] != BlockBytes) {
        // The refusal is logged in the exchange log and no control changes.
        TeMemo1->Add(WrongLength);
        return Verdict::RefusedOnLine;
    }
    // The device type is checked only after the length, and a refusal here is reported as refused
    // for its content.
    if (!FromThisPanel(*this))
        return Verdict::RefusedContent;
    // Clock values past a list's range show an item set by the fallbacks, such as hour 30 showing
    // item 0.
    Shown::Set(TeSComboBox5, ClockItem(ReplyLow(PanelReg::Hour), 0, 23, 0, 0));
    Shown::Set(TeSComboBox6, ClockItem(ReplyLow(PanelReg::Minute), 0, 59, 0, 0));
    Shown::Set(TeSComboBox7, ClockItem(ReplyLow(PanelReg::Second), 0, 59, 0, 0));
    Shown::Set(TeSComboBox2, ClockItem(ReplyLow(PanelReg::Day), 1, 31, 0, 30));
    Shown::Set(TeSComboBox3, ClockItem(ReplyLow(PanelReg::Month), 1, 12, 0, 11));
    // Years 14 to 30 map to items 0 to 16, so year 20 shows item 6 and year 31 shows item 16.
    Shown::Set(TeSComboBox4, ClockItem(ReplyLow(PanelReg::Year), 14, 30, 0, 16));

    const QTime now = QTime::currentTime();
    // A positive dT means the PC is ahead: PC 12:00:10 against panel 12:00:00 gives 10. The
    // difference is taken within one day, so PC 00:00:05 against panel 23:59:55 gives -86390.
    Label2->setText(ClockDifferenceText(
        SecondsOfDay(now.hour(), now.minute(), now.second())
        - SecondsOfDay(ReplyLow(PanelReg::Hour), ReplyLow(PanelReg::Minute), ReplyLow(PanelReg::Second))));
    ShowEditionParams(*this);

    // A contrast of 0 is shown as 1. The caption is taken from the bar after Set, so it shows the
    // value as the bar's range holds it.
    Shown::Set(TeScrollBar1, std::max(ReplyLow(PanelReg::Contrast), 1));
    TeGroupBox10->setTitle(ContrastCaption(TeScrollBar1->value()));

    // The trim is clamped to -4..4: a register of 0x7000 (-127 from zero) shows -4.
    Shown::Set(TeScrollBar3, std::clamp(ReplyRegister(PanelReg::ClockTrim) - TrimZero, -4, 4));
    Label1->setText(ClockTrimCaption(TeScrollBar3->value()));

    // Edition 2.1's bar holds only blocking on (0) or off (1), edition 1.04's the volume 0 to 5.
    Shown::Set(TeScrollBar2, SoundPosition(ReplyLow(PanelReg::Sound)));
    TeGroupBox3->setTitle(SoundCaption(TeScrollBar2->value()));

    const int speed = ReplyLow(PanelReg::InternalSpeed);
    // Speeds 1 to 8 show items 0 to 7, and any other value shows item 3.
    Shown::Set(TeSComboBox8, speed >= 1 && speed <= 8 ? speed - 1 : 3);

    const int extra = ReplyRegister(PanelReg::ExtraTimeout);
    Shown::Set(TeScrollBar4, extra > MaxExtraTimeout ? 0 : RoundHalfEven(extra, 16));
    TeLabel9->setText(ExtraTimeoutOfRegister(static_cast<std::uint16_t>(extra)));
    return Verdict::Taken;
}

void RegisterParamPage(TForm1& form)
{
    form.TeTabSheet3 = FormControl<QWidget>(form, QStringLiteral("TeTabSheet3"));
    form.TeSComboBox1 = FormControl<QComboBox>(form, QStringLiteral("TeSComboBox1"));
    form.TeSComboBox8 = FormControl<QComboBox>(form, QStringLiteral("TeSComboBox8"));
    form.AddrC_Butt = FormControl<QPushButton>(form, QStringLiteral("AddrC_Butt"));
    form.TeScrollBar1 = FormControl<ScrollBar>(form, QStringLiteral("TeScrollBar1"));
    form.TeScrollBar2 = FormControl<ScrollBar>(form, QStringLiteral("TeScrollBar2"));
    form.TeScrollBar3 = FormControl<ScrollBar>(form, QStringLiteral("TeScrollBar3"));
    form.TeScrollBar4 = FormControl<ScrollBar>(form, QStringLiteral("TeScrollBar4"));
    form.TeGroupBox10 = FormControl<QGroupBox>(form, QStringLiteral("TeGroupBox10"));
    form.TeGroupBox3 = FormControl<QGroupBox>(form, QStringLiteral("TeGroupBox3"));
    form.Label1 = FormControl<QLabel>(form, QStringLiteral("Label1"));
    form.Label2 = FormControl<QLabel>(form, QStringLiteral("Label2"));
    form.TeLabel9 = FormControl<QLabel>(form, QStringLiteral("TeLabel9"));
    form.TimeSet_Butt = FormControl<QPushButton>(form, QStringLiteral("TimeSet_Butt"));
    form.QueryA_Butt = FormControl<QPushButton>(form, QStringLiteral("QueryA_Butt"));
    form.QueryA_Butt->setIcon(form.style()->standardIcon(QStyle::SP_BrowserReload));

    // What the form shows at the start counts as held until the panel has been read.
    for (QComboBox* list : {form.TeSComboBox1, form.TeSComboBox8})
        Shown::Keep(list);
    // Each bar's start position is held, so a refused scroll before the first read goes back to
    // it.
    for (ScrollBar* bar : {form.TeScrollBar1, form.TeScrollBar2, form.TeScrollBar3, form.TeScrollBar4})
        Shown::Keep(bar, bar->value());

    // A read is started each time the tab becomes the current page, not only on the button.
    QObject::connect(form.TePageControl1, &QTabWidget::currentChanged, &form, [&form](int index) {
        if (form.TePageControl1->widget(index) == form.TeTabSheet3)
            form.TeTabSheet3Show();
    });
    QObject::connect(form.QueryA_Butt, &QPushButton::clicked, &form, &TForm1::QueryA_ButtClick);
    // Function 03 replies awaited as ParamBlock go to OnPanelParams.
    Dispatch::Register(0x03, Awaited::ParamBlock, [&form] { return form.OnPanelParams(); });
}
