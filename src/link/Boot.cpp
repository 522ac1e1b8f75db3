#include "Boot.h"

#include "Crc.h"
#include "Data.h"
#include "Net.h"
#include "TForm1.h"

#include <algorithm>

using namespace Data;

namespace {

constexpr int FlashBlock = 512;
constexpr int EepromBlock = 16;
constexpr int FlashBlocks = 120;
constexpr int LongTimeoutMs = 1000;
constexpr int EepromTimeoutMs = 500;

void ShowDownloadEnd(const QString& second)
{
    Form1->TeProgressBar1->hide();
    Form1->TeMemo1->SetColor(LogColors::Reply);
    Form1->TeMemo1->Clear();
    Form1->TeMemo1->Add(QStringLiteral("   : firmware upgrade..."));
    Form1->TeMemo1->Add(second);
}

void SendBootFrame(int n, int timeoutMs)
{
    ComPort& port = Form1->ComPort1;
    if (!port.Open() || !port.Write(QByteArray(reinterpret_cast<const char*>(IoBuf.data()), n))) {
        SeqState = 0; // before the status update, so the port leaves the download's speed
        Form1->UpdateStatusBar();
        ShowDownloadEnd(QStringLiteral("   : ОСТАНОВЛЕНО - ОШИБКА ОТКРЫТИЯ ПОРТА ") + port.Port());
        Form1->TeMemo1->show();
        Form1->TeMemo2->hide();
        Form1->PortFailed();
        return;
    }
    RxCount = 0;
    RxExpected = 2;
    StartReplyTimer(timeoutMs);
}

} // namespace

void SendFlashBlock()
{
    const int i = StepIndex;
    std::copy_n(FlashImage.begin() + FlashBlock * i, FlashBlock, IoBuf.begin());
    IoBuf[FlashBlock] = static_cast<std::uint8_t>(i);
    AppendCrc(IoBuf.data(), FlashBlock + 1);
    SendBootFrame(FlashBlock + 3, LongTimeoutMs);
}

void SendEepromBlock(std::uint8_t j)
{
    std::copy_n(EepromImage.begin() + EepromBlock * (j & 0x7F), EepromBlock, IoBuf.begin());
    IoBuf[EepromBlock] = j;
    AppendCrc(IoBuf.data(), EepromBlock + 1);
    SendBootFrame(EepromBlock + 3, EepromTimeoutMs);
}

void SendUpgradeEnd()
{
    std::fill_n(IoBuf.begin(), 6, 0);
    AppendCrc(IoBuf.data(), 6);
    SendBootFrame(8, LongTimeoutMs);
}

void SendBootStep()
{
    const int s = StepIndex;
    const int e = EepromBlocks;
    if (s < FlashBlocks)
        SendFlashBlock();
    else if (s < FlashBlocks + e)
        SendEepromBlock(static_cast<std::uint8_t>(s - FlashBlocks));
    else if (s < FlashBlocks + 1 + e)
        SendEepromBlock(127);
    else
        SendUpgradeEnd();
}

std::uint8_t OnBootAck()
{
    if (PendingReq != 200 || RxCount != RxExpected || IoBuf[0] != 0x07 || IoBuf[1] != 0xA5)
        return 0;
    ++StepIndex;
    ErrCount = 0;
    if (StepIndex < FlashBlocks + 2 + EepromBlocks) {
        Form1->TeProgressBar1->SetPosition(StepIndex);
        SendBootStep();
        PendingReq = 200;
        RxCount = 0;
        return 255;
    }
    RxCount = 0;
    SeqState = 0;
    PendingReq = 0;
    Form1->UpdateStatusBar();
    ShowDownloadEnd(QStringLiteral("   : OK."));
    Form1->TeMemo1->Add(QStringLiteral("   : Активный интерфейс -> RS-485(1)."));
    Form1->TeMemo1->Add(QStringLiteral("   : Порт ") + Form1->ComPort1.Port() + QStringLiteral(" больше недоступен."));
    Form1->TeMemo1->show();
    Form1->TeMemo2->hide();
    Form1->ComPort1.Close();
    return 255;
}
