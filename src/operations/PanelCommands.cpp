// The two panel commands of the main window: switch off the panel's sound signalling, and its
// light signalling.
#include "Net.h"
#include "Operations.h"
#include "PageCommands.h"

#include <QPushButton>

using namespace Data;

namespace {

constexpr std::uint16_t SoundOffRegister = 24;
constexpr std::uint16_t SoundOff = 0xFFFF;
constexpr std::uint16_t LightOffRegister = 25;
constexpr std::uint16_t LightOff = 3;

void SendCommand(TForm1& form, TForm1::Command command, std::uint16_t reg, std::uint16_t value)
{
    if (!PageCommandMayRun())
        return;
    if (form.DeferIfBusy(command))
        return;
    SendWriteRegister(reg, value, form.TeMemo1);
    PendingReq = Awaited::WriteOk;
}

} // namespace

void TForm1::Sound_ButtClick()
{
    SendCommand(*this, &TForm1::Sound_ButtClick, SoundOffRegister, SoundOff);
}

void TForm1::Light_ButtClick()
{
    SendCommand(*this, &TForm1::Light_ButtClick, LightOffRegister, LightOff);
}

void RegisterPanelCommands(TForm1& form)
{
    QObject::connect(form.Sound_Butt, &QPushButton::clicked, &form, &TForm1::Sound_ButtClick);
    QObject::connect(form.Light_Butt, &QPushButton::clicked, &form, &TForm1::Light_ButtClick);
}
