/*
 * Drives the panel's boot-loader download one frame per step, with the shared StepIndex choosing
 * the frame: 120 flash blocks of 512 bytes, then EepromBlocks EEPROM blocks of 16 bytes, then
 * EEPROM block 127, then an end frame. Each frame is built in IoBuf as payload, an index byte
 * where there is one, and a CRC, and is sent with a two-byte reply expected. OnBootAck advances
 * StepIndex on each 07 A5 acknowledgement and sends the next frame itself. The job registered here
 * tells the sequencer which step and reply belong to the download and what to log when it fails.
 */
#include "Boot.h"

#include "Crc.h"
#include "Data.h"
#include "Jobs.h"
#include "Net.h"
#include "TForm1.h"

#include <algorithm>

using namespace Data;

namespace {

constexpr int FlashBlock = 512;
constexpr int EepromBlock = 16;
// 120 × 512 = 61440 bytes, the whole of FlashImage.
constexpr int FlashBlocks = 120;
constexpr int LongTimeoutMs = 1000;
constexpr int EepromTimeoutMs = 500;

void SendBootFrame(int n, int timeoutMs)
{
    // Boot frames have no log lines; the acknowledgement is two bytes.
    if (WriteFrame(IoBuf.data(), n, 2, false))
        StartReplyTimer(timeoutMs);
}

const QString UpgradeLine = QStringLiteral("   : firmware upgrade...");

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
    // The top bit is masked off for the offset only: j = 127 copies bytes 2032..2047, the last 16
    // of EepromImage, while IoBuf[16] keeps j as passed.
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
    // With EepromBlocks = 4: steps 0..119 send flash blocks, 120..123 EEPROM blocks 0..3, 124
    // block 127, and 125 the end frame.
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
    // Anything else leaves the state untouched and is reported as not taken.
    if (PendingReq != Awaited::BootAck || RxCount != RxExpected || IoBuf[0] != 0x07 || IoBuf[1] != 0xA5)
        return 0;
    ++StepIndex;
    ErrCount = 0;
    // FlashBlocks + 2 + EepromBlocks steps in all (126 in the example above), so the download ends
    // only once the end frame is acknowledged.
    if (StepIndex < FlashBlocks + 2 + EepromBlocks) {
        Form1->TeProgressBar1->SetPosition(StepIndex);
        SendBootStep();
        PendingReq = Awaited::BootAck;
        RxCount = 0;
        return 255;
    }
    // PendingReq is cleared so that no later bytes count as an acknowledgement.
    RxCount = 0;
    PendingReq = 0;
    TForm1& form = *Form1;
    form.EndJob({UpgradeLine, QStringLiteral("   : OK."), QStringLiteral("   : Активный интерфейс -> RS-485(1)."),
                 QStringLiteral("   : Порт ") + form.ComPort1.Port() + QStringLiteral(" больше недоступен.")});
    return 255;
}

void RegisterFirmwareJob()
{
    Jobs::Job job{.kind = ErrorKind::Firmware, .timeoutKind = ErrorKind::Firmware, .searchMayInterrupt = false};
    job.giveUp = {5,
                  QStringLiteral("UPGRADE PROCESS : ОШИБКИ -> "),
                  {UpgradeLine, QStringLiteral("   : ERROR: Нет ответа от пульта."),
                   QStringLiteral("   : ? -> Перезапустить пульт в режиме загрузчика;"),
                   QStringLiteral("   :   -> Проверить настройки COM порта;")}};
    // The sequencer only repeats a frame after an error; acknowledgements send the next one.
    job.steps = {{State::Firmware, Awaited::BootAck, true, SendBootStep}};
    job.closeQuestion = QStringLiteral("Идёт загрузка прошивки в пульт: если закрыть программу сейчас, пульт "
                                       "останется без рабочей прошивки до новой загрузки.\nЗакрыть программу?");
    job.sendFailed = [](const QString& port) {
        return QStringList{UpgradeLine, QStringLiteral("   : ОСТАНОВЛЕНО - ОШИБКА ОТКРЫТИЯ ПОРТА ") + port};
    };
    Jobs::Register(std::move(job));
}
