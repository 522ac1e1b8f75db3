// The output logic of the ПОЖАР and ТРЕВОГА outputs (registers 13 to 16): the ten radio buttons of
// TeGroupBox6, shown from a block read and written one register at a time when the user checks
// one. Edition 2.1 has the group on its relay page and reads it with the relay block; edition 1.04
// has it on the parameter page and reads it with the parameter block.
#include "OutputLogic.h"
#include "Net.h"
#include "Operations.h"
#include "PageCommands.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSignalBlocker>

using namespace Data;

namespace {

// The radio buttons in LogicRadios order: their group (LogicGroups), register and value.
struct Logic {
    int group;
    std::uint16_t reg;
    std::uint16_t value;
};

constexpr Logic Logics[] = {
    // ПОЖАР
    {0, PanelReg::FireDuration, 0},
    {0, PanelReg::FireDuration, 1},
    {1, PanelReg::FireMode, 2},
    {1, PanelReg::FireMode, 1},
    {1, PanelReg::FireMode, 0},
    // ТРЕВОГА
    {2, PanelReg::AlarmDuration, 0},
    {2, PanelReg::AlarmDuration, 1},
    {3, PanelReg::AlarmMode, 2},
    {3, PanelReg::AlarmMode, 1},
    {3, PanelReg::AlarmMode, 0},
};
// Each group's register, in the order a block is shown.
constexpr std::uint16_t GroupRegisters[] = {PanelReg::FireDuration, PanelReg::FireMode, PanelReg::AlarmDuration,
                                            PanelReg::AlarmMode};

const char* const RadioNames[] = {"FR_1_RButton", "FR_2_RButton", "FR_3_RButton", "FR_4_RButton", "FR_5_RButton",
                                  "AL_1_RButton", "AL_2_RButton", "AL_3_RButton", "AL_4_RButton", "AL_5_RButton"};

constexpr TForm1::Command LogicClicks[] = {
    &TForm1::FR_1_RButtonClick, &TForm1::FR_2_RButtonClick, &TForm1::FR_3_RButtonClick, &TForm1::FR_4_RButtonClick,
    &TForm1::FR_5_RButtonClick, &TForm1::AL_1_RButtonClick, &TForm1::AL_2_RButtonClick, &TForm1::AL_3_RButtonClick,
    &TForm1::AL_4_RButtonClick, &TForm1::AL_5_RButtonClick};

constexpr const char* Held = "kzulShown";    // a group's radio that the panel holds, -1 for none
constexpr const char* Chosen = "kzulChosen"; // a group's radio whose write waits among the parked commands

// Checks the radio of group whose value is `value` (a click is raised, as by the user); a value
// that no radio stands for leaves the group with none checked.
void ShowGroup(TForm1& form, int group, int value)
{
    QButtonGroup* buttons = form.LogicGroups[static_cast<std::size_t>(group)];
    int found = -1;
    for (int i = 0; i < 10; ++i)
        if (Logics[i].group == group && Logics[i].value == value)
            found = i;
    buttons->setProperty(Held, found);
    if (found >= 0) {
        form.LogicRadios[static_cast<std::size_t>(found)]->setChecked(true);
        return;
    }
    buttons->setExclusive(false);
    for (QAbstractButton* button : buttons->buttons())
        button->setChecked(false);
    buttons->setExclusive(true);
}

// A click that is not written: the group shows again the radio whose write waits, or else what the
// panel holds, raising no click.
void PutBack(TForm1& form, int group)
{
    QButtonGroup* buttons = form.LogicGroups[static_cast<std::size_t>(group)];
    const bool waiting = form.WriteParked(GroupRegisters[group]);
    const int held = buttons->property(waiting ? Chosen : Held).toInt();
    buttons->setExclusive(false);
    for (QAbstractButton* button : buttons->buttons()) {
        const QSignalBlocker blocker(button);
        button->setChecked(held >= 0 && button == form.LogicRadios[static_cast<std::size_t>(held)]);
    }
    buttons->setExclusive(true);
}

} // namespace

void ShowOutputLogic(TForm1& form)
{
    for (int group : {1, 0, 3, 2}) // registers 13, 14, 15, 16
        ShowGroup(form, group, ReplyLow(GroupRegisters[group]));
}

void TForm1::LogicClick(int radio)
{
    const Logic& logic = Logics[radio];
    QButtonGroup* group = LogicGroups[static_cast<std::size_t>(logic.group)];
    // A click raised by the page's own fill finds the group showing what the panel holds already.
    // A click in a group whose earlier click still waits to be written takes its place.
    if ((ParamSync == 1 && !WriteParked(logic.reg)) || !MayRun(CommandKind::Setting)) {
        PutBack(*this, logic.group);
        return;
    }
    if (DeferIfBusy(LogicClicks[radio], CommandTarget::Writing(logic.reg))) {
        group->setProperty(Chosen, radio);
        return;
    }
    SendWriteRegister(logic.reg, logic.value, TeMemo1);
    PendingReq = Awaited::WriteOk;
    group->setProperty(Held, radio);
}

void SetUpOutputLogic(TForm1& form)
{
    for (std::size_t g = 0; g < form.LogicGroups.size(); ++g) {
        form.LogicGroups[g] = new QButtonGroup(&form);
        form.LogicGroups[g]->setProperty(Held, -1);
    }
    for (std::size_t i = 0; i < form.LogicRadios.size(); ++i) {
        QRadioButton* radio = FormControl<QRadioButton>(form, QString::fromLatin1(RadioNames[i]));
        form.LogicRadios[i] = radio;
        form.LogicGroups[static_cast<std::size_t>(Logics[i].group)]->addButton(radio);
        // Checking a radio, by the user or by the page's fill, raises its click.
        QObject::connect(radio, &QRadioButton::toggled, &form, [&form, i](bool checked) {
            if (checked)
                (form.*LogicClicks[i])();
        });
    }
}
