#include "Data.h"
#include "IntToStrZ.h"
#include "TForm1.h"

#include <QAction>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>

using namespace Data;

namespace {
constexpr std::uint8_t PanelType = 11;
constexpr int LastAddress = 247;
constexpr int DelaysMs[] = {100, 150, 200, 250, 300, 350};
} // namespace

void TForm1::CustomItem5Click()
{
    if (SeqState == 254) {
        SeqState = 0;
        // Stopped before the first poll: the address in use before the search stays.
        SearchStopped(DevAddr == 0 ? addrBeforeSearch_ : DevAddr);
        return;
    }
    // Abandoning a configuration transfer or a firmware download half-way would leave the panel
    // half-written; the search waits for them.
    if (SeqState == 1 || SeqState == 2 || SeqState == 3 || SeqState == 250)
        return;
    if (SeqState != 0)
        EndJob(); // an archive job or the monitor, through its own stop
    HideDeviceBox();
    addrBeforeSearch_ = DevAddr;
    DevAddr = 0;
    TeProgressBar1->setRange(0, LastAddress);
    TeProgressBar1->SetPosition(DevAddr);
    TeProgressBar1->show();
    CustomItem5->setText(QStringLiteral("Stop"));
    SeqState = 254;
    Timer_Programm.SetInterval(5);
    Timer_Programm.SetEnabled(true);
}

void TForm1::SelectDelay(int index)
{
    for (QAction* item : DelayItems)
        item->setChecked(false);
    DelayItems[static_cast<std::size_t>(index)]->setChecked(true);
    SearchDelay = static_cast<std::uint16_t>(DelaysMs[index]);
}

std::uint8_t TForm1::OnSearchReply()
{
    const int value = IoBuf[3] * 256 + IoBuf[4];
    if (value == PanelType)
        EndSearch(QStringLiteral("   : ОБНАРУЖЕН ПРИБОР <КРИНТ-ЗУЛ> ПО АДРЕСУ ") + IntToStrZ(DevAddr, 3));
    // Another kind of device: the search goes on, up to the last address.
    return 254;
}

// The menu and the address field after a search that did not end by a reply.
void TForm1::SearchStopped(std::uint8_t address)
{
    DevAddr = address;
    CustomItem5->setText(QStringLiteral("Start"));
    TeProgressBar1->hide();
    TeSpinEdit1->SetValue(DevAddr);
    TeMenuBar1->setFocus();
}

// The found or not-found ending: the address field gets the address the search stopped at.
void TForm1::EndSearch(const QString& line)
{
    SeqState = 0;
    TeMemo1->Add(line);
    TeProgressBar1->hide();
    CustomItem5->setText(QStringLiteral("Start"));
    TeSpinEdit1->SetValue(DevAddr);
    TeMenuBar1->setFocus();
}

void TForm1::SearchNotFound()
{
    ComPort1.Close();
    EndSearch(QStringLiteral("   : ПРИБОР <КРИНТ-ЗУЛ> НЕ ОБНАРУЖЕН..."));
}
