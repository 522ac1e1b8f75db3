#include "Data.h"
#include "Dispatch.h"
#include "IntToStrZ.h"
#include "JobKinds.h"
#include "MessageBox.h"
#include "Net.h"
#include "Speeds.h"
#include "TForm1.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

using namespace Data;

namespace {

const QString NoAnswer = QStringLiteral("   : ОШИБКА -> Нет ответа от пульта.");

struct GiveUp {
    int limit;
    QString title;
    QStringList lines;
};

const GiveUp* GiveUpOf(std::uint8_t kind)
{
    static const GiveUp configRead{10, QStringLiteral("ЧТЕНИЕ КОНФИГА : ОШИБКИ -> "),
                                   {QStringLiteral("   : чтение конфигурации пульта..."), NoAnswer}};
    static const GiveUp configWrite{10, QStringLiteral("ЗАПИСЬ КОНФИГА : ОШИБКИ -> "),
                                    {QStringLiteral("   : запись конфигурации пульта..."), NoAnswer}};
    static const GiveUp archive{20, QStringLiteral("ЧТЕНИЕ АРХИВА : ОШИБКИ -> "),
                                {QStringLiteral("   : чтение архива событий..."), NoAnswer}};
    static const GiveUp upgrade{5, QStringLiteral("UPGRADE PROCESS : ОШИБКИ -> "),
                                {QStringLiteral("   : firmware upgrade..."), QStringLiteral("   : ERROR: Нет ответа от пульта."),
                                 QStringLiteral("   : ? -> Перезапустить пульт в режиме загрузчика;"),
                                 QStringLiteral("   :   -> Проверить настройки COM порта;")}};
    switch (kind) {
    case 0: return &configRead;
    case 1: return &configWrite;
    case 4: case 7: return &archive;
    case 250: return &upgrade;
    default: return nullptr;
    }
}

} // namespace

void TForm1::EndJob()
{
    const std::uint8_t state = SeqState;
    const int kind = ErrorKind(state, false);
    SeqState = 0; // first: the status update must not keep the download's port speed
    Timer_Programm.SetEnabled(false);
    UpdateStatusBar();
    TeProgressBar1->hide();
    TeMemo1->show();
    TeMemo2->hide();
    if (kind == 4) {
        File_ButtA->setEnabled(true);
        File_ButtB->setText(QStringLiteral("АРХИВ : ПОСЛЕДНИЕ 15 ЗАПИСЕЙ"));
        File_ButtC->setEnabled(true);
        TeProgressBar2->hide();
        ArchLast15 = 0;
    } else if (kind == 7) {
        File_ButtA->setText(QStringLiteral("АРХИВ : СКАЧАТЬ В ФАЙЛ"));
        File_ButtB->setEnabled(true);
        File_ButtC->setEnabled(true);
        TeProgressBar2->hide();
        ArchToFile = 0;
        CloseArchiveFile();
    }
    if (state == 254) // the address the search could not finish with goes back to the one before
        SearchStopped(addrBeforeSearch_);
    if (const Dispatch::Handler* restore = Dispatch::FindJobEnd(state))
        (*restore)();
    ComPort1.Close();
}

void TForm1::ReportLinkError(std::uint8_t kind)
{
    if (kind == 16 || kind == 17) {
        TeMemo1->SetColor(LogColors::Reply);
        TeMemo1->Add(kind == 16 ? QStringLiteral("   : CRC ERROR.") : QStringLiteral("   : TIME OUT."));
        return;
    }
    if (kind == 254) {
        if (DevAddr >= 247)
            SearchNotFound();
        return;
    }
    const GiveUp* giveUp = GiveUpOf(kind);
    if (!giveUp)
        return;
    ++ErrCount;
    StatusBar1->SetText(2, giveUp->title + IntToStrZ(static_cast<std::uint16_t>(ErrCount), 2));
    if (ErrCount <= giveUp->limit)
        return;
    EndJob();
    TeMemo1->SetColor(LogColors::Reply);
    TeMemo1->Clear();
    for (const QString& line : giveUp->lines)
        TeMemo1->Add(line);
}

void TForm1::UpdateStatusBar()
{
    // While the firmware download runs the port stays at the download speed.
    if (SeqState != 250) {
        for (std::size_t i = 0; i < BaudItems.size(); ++i)
            if (BaudItems[i]->isChecked())
                ComPort1.SetBaudRate(BaudRates[i]);
    }
    if (BaudIndex > 7)
        BaudIndex = 3;
    StatusBar1->SetText(2, QStringLiteral("DEVICE : А = ") + IntToStrZ(DevAddr, 3) + QStringLiteral("; Baud = ")
                               + QString::number(BaudRates[BaudIndex]));
}

void TForm1::OnAddressWritten()
{
    DevAddr = IoBuf[5];
    TeSpinEdit1->SetValue(DevAddr);
    TeLabel5->setText(QStringLiteral("Адрес прибора - ") + IntToStrZ(DevAddr, 3));
    UpdateStatusBar();
}

void TForm1::OnBaudWritten()
{
    BaudIndex = static_cast<std::uint8_t>(IoBuf[5] - 1);
    UpdateStatusBar();
    if (MessageBox::AskYesNo(this, QStringLiteral("Сменить скорость обмена COM-порта ПК?")))
        SelectBaud(BaudIndex);
}

void TForm1::PortFailed()
{
    ComPort1.Close();
    Timer_Rx.SetEnabled(false);
    portFailurePending_ = true;
    PortFailTimer.SetEnabled(true);
}

// Runs once the command whose send failed has returned (it set PendingReq after the send).
void TForm1::AfterPortFailure()
{
    PortFailTimer.SetEnabled(false);
    portFailurePending_ = false;
    PendingReq = 0;
    ParamSync = 0;
    RxCount = 0;
    if (SeqState != 0)
        EndJob();
    if (!parked_.empty())
        Timer_Wait.SetEnabled(true);
}
