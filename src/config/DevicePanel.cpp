// The device panel Add_Box: one button per device type, each adding a node of its type after the
// selected one. It stands over the panes while the КОНФИГ.-1 page is shown.
#include "NodePage.h"

#include "FormControl.h"
#include "IntToStrZ.h"
#include "TForm1.h"

#include <QAction>
#include <QGroupBox>
#include <QPushButton>

namespace {

struct DeviceButton {
    const char* name;
    std::uint8_t type;
    const char* noun; // of the hint "ID <noun> = 0x.."
};

// An edition's form lacks the buttons of the types it does not know.
constexpr DeviceButton Buttons[] = {
    {"ADD_Butt_01", 0x01, "прибора"},     {"ADD_Butt_02", 0x02, "прибора"},    {"ADD_Butt_03", 0x08, "прибора"},
    {"ADD_Butt_04", 0x09, "прибора"},     {"ADD_Butt_05", 0x05, "прибора"},    {"ADD_Butt_06", 0x07, "прибора"},
    {"ADD_Butt_07", 0x04, "модуля"},      {"ADD_Butt_08", 0x03, "модуля"},     {"ADD_Butt_09", 0x0E, "оповещателя"},
    {"ADD_Butt_10", 0x0F, "оповещателя"}, {"ADD_Butt_11", 0x06, "прибора"},    {"ADD_Butt_12", 0x0D, "модуля"},
    {"ADD_Butt_13", 0x0C, "модуля"},      {"ADD_Butt_14", 0x10, "извещателя"}, {"ADD_Butt_15", 0x11, "прибора"},
    {"ADD_Butt_16", 0x12, "устройства"},  {"ADD_Butt_17", 0x13, "модуля"},     {"ADD_Butt_18", 0x14, "модуля"},
    {"ADD_Butt_19", 0x15, "модуля"},      {"ADD_Butt_20", 0x16, "прибора"},    {"ADD_Butt_21", 0x17, "прибора"},
    {"ADD_Butt_22", 0x18, "модуля"},
};

} // namespace

void SetUpDevicePanel(TForm1& form)
{
    form.Add_Box = FormControl<QGroupBox>(form, QStringLiteral("Add_Box"));
    for (const DeviceButton& b : Buttons) {
        auto* button = form.Add_Box->findChild<QPushButton*>(QString::fromLatin1(b.name));
        if (!button)
            continue;
        button->setToolTip(QStringLiteral("ID ") + QString::fromUtf8(b.noun) + QStringLiteral(" = 0x")
                           + ByteToHex(b.type));
        const std::uint8_t type = b.type;
        QObject::connect(button, &QPushButton::clicked, &form, [&form, type] { form.ADD_ButtClick(type); });
    }
}

void TForm1::HideDeviceBox()
{
    Add_Box->hide();
    // The node page's add button stands in the box's place, once that page is set up.
    if (Add_Butt_00)
        Add_Butt_00->setVisible(true);
}

void TForm1::TeTabSheet12Show()
{
    Add_Box->show();
}

void TForm1::TeTabSheet12Hide()
{
    CloseCellEditors(); // an edit left open lands before another page can change anything
    Add_Box->hide();
}

void TForm1::Add_Butt_00Click()
{
    Add_Box->show();
    Add_Butt_00->setVisible(false);
}
