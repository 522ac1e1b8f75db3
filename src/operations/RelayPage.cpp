// Edition 2.1's relay page ПРОГ.-2: the functions of the six relay outputs (registers 26 to 31) and
// the output logic (registers 13 to 16, OutputLogic.cpp), read in one block of 32 registers each
// time the page is shown or its button pressed; a relay's function written when the user picks it.
#include "Dispatch.h"
#include "Net.h"
#include "Operations.h"
#include "OutputLogic.h"
#include "PageCommands.h"
#include "Shown.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

using namespace Data;

namespace {

// One read of registers 0 to 31 covers both the relay functions at 26 to 31 and the output logic
// at 13 to 16. The reply must carry 64 bytes.
constexpr std::uint16_t BlockRegisters = 32;
constexpr std::uint8_t BlockBytes = 2 * BlockRegisters;
// Relay codes 0 to 8 show as their own item. Any code of 9 or more, 255 included, shows this item.
constexpr int RelayOffItem = 9; // "ОТКЛ.", the code 255
constexpr std::uint16_t RelayOff = 255;

const QString WrongLength = QStringLiteral("   : НЕВЕРНАЯ ДЛИНА ОТВЕТА.");

// Entry n is relay n's change handler. It is connected to list n and parked as the command to run
// again when relay n's write must wait.
constexpr TForm1::Command RelayChanges[] = {&TForm1::CB_RL1Change, &TForm1::CB_RL2Change, &TForm1::CB_RL3Change,
                                            &TForm1::CB_RL4Change, &TForm1::CB_RL5Change, &TForm1::CB_RL6Change};

} // namespace

void TForm1::TeTabSheet5Show()
{
    if (!MayRun(CommandKind::Page))
        return;
    ReadPageBlock(*this, &TForm1::TeTabSheet5Show, BlockRegisters, Awaited::RelayBlock);
}

void TForm1::QueryB_ButtClick()
{
    if (!MayRun(CommandKind::Page))
        return;
    ReadPageBlock(*this, &TForm1::QueryB_ButtClick, BlockRegisters, Awaited::RelayBlock);
}

Verdict TForm1::OnRelayParams()
{
    if (IoBuf[2] != BlockBytes) {
        TeMemo1->Add(WrongLength);
        return Verdict::RefusedOnLine;
    }
    // For example, code 3 shows item 3, and codes 200 and 255 both show item 9.
    for (std::size_t n = 0; n < RelayLists.size(); ++n) {
        const int code = ReplyLow(static_cast<int>(PanelReg::FirstRelay + n));
        Shown::Set(RelayLists[n], code < RelayOffItem ? code : RelayOffItem);
    }
    // The radios are checked while ParamSync is still 1, so their click handlers write nothing
    // back.
    ShowOutputLogic(*this);
    return Verdict::Taken;
}

void TForm1::RelayChange(int relay)
{
    QComboBox* list = RelayLists[static_cast<std::size_t>(relay)];
    const int item = list->currentIndex();
    // The last item writes 255 and any other item writes its own index. With syncGuard set, a
    // choice made while a page read is awaited is put back unless a choice for this register is
    // already waiting.
    WriteChoice(*this, list, RelayChanges[relay], true, static_cast<std::uint16_t>(PanelReg::FirstRelay + relay),
                item == list->count() - 1 ? RelayOff : item, Awaited::WriteOk);
}

void RegisterRelayPage(TForm1& form)
{
    form.TeTabSheet5 = FormControl<QWidget>(form, QStringLiteral("TeTabSheet5"));
    form.QueryB_Butt = FormControl<QPushButton>(form, QStringLiteral("QueryB_Butt"));
    form.QueryB_Butt->setIcon(form.style()->standardIcon(QStyle::SP_BrowserReload));
    for (std::size_t n = 0; n < form.RelayLists.size(); ++n) {
        // The lists are found by the names CB_RL1 onward. Keep records each start item, so a
        // refused choice before the first read goes back to it.
        QComboBox* list = FormControl<QComboBox>(form, QStringLiteral("CB_RL%1").arg(n + 1));
        form.RelayLists[n] = list;
        Shown::Keep(list);
        QObject::connect(list, &QComboBox::activated, &form, RelayChanges[n]);
    }
    // Showing the tab starts the block read, just as the button does.
    QObject::connect(form.TePageControl1, &QTabWidget::currentChanged, &form, [&form](int index) {
        if (form.TePageControl1->widget(index) == form.TeTabSheet5)
            form.TeTabSheet5Show();
    });
    QObject::connect(form.QueryB_Butt, &QPushButton::clicked, &form, &TForm1::QueryB_ButtClick);
    Dispatch::Register(0x03, Awaited::RelayBlock, [&form] { return form.OnRelayParams(); });
}
