// The two panel commands of the main window: switch off the panel's sound signalling, and its
// light signalling.
#include "Net.h"
#include "Operations.h"
#include "PageCommands.h"

#include <QPushButton>
#include <QStyle>

using namespace Data;

namespace {

// The register values each button writes: this one to PanelReg::SoundOff and LightOff (3) to
// PanelReg::LightOff.
constexpr std::uint16_t SoundOff = 0xFFFF;
constexpr std::uint16_t LightOff = 3;

// Both panel buttons take this path. Nothing is sent while the running job allows no page command.
// While another reply is awaited, DeferIfBusy parks the button's own handler to run again later
// and nothing goes out now. Otherwise one register is written and its reply is awaited as WriteOk.
void SendCommand(TForm1& form, TForm1::Command command, std::uint16_t reg, std::uint16_t value)
{
    if (!MayRun(CommandKind::Page))
        return;
    if (form.DeferIfBusy(command, CommandTarget::Writing(reg)))
        return;
    SendWriteRegister(reg, value, form.TeMemo1);
    // The reply handler is chosen by PendingReq, so it is set only once the request has gone out.
    PendingReq = Awaited::WriteOk;
}

} // namespace

void TForm1::Sound_ButtClick()
{
    SendCommand(*this, &TForm1::Sound_ButtClick, PanelReg::SoundOff, SoundOff);
}

void TForm1::Light_ButtClick()
{
    SendCommand(*this, &TForm1::Light_ButtClick, PanelReg::LightOff, LightOff);
}

void RegisterPanelCommands(TForm1& form)
{
    // The buttons are found by their object names in the form; the icons and connections below use
    // the pointers found here.
    form.Sound_Butt = FormControl<QPushButton>(form, QStringLiteral("Sound_Butt"));
    form.Light_Butt = FormControl<QPushButton>(form, QStringLiteral("Light_Butt"));
    form.Sound_Butt->setIcon(form.style()->standardIcon(QStyle::SP_MediaVolumeMuted));
    form.Light_Butt->setIcon(form.style()->standardIcon(QStyle::SP_DialogNoButton));
    QObject::connect(form.Sound_Butt, &QPushButton::clicked, &form, &TForm1::Sound_ButtClick);
    QObject::connect(form.Light_Butt, &QPushButton::clicked, &form, &TForm1::Light_ButtClick);
}
