// The Tools menu's firmware download: a package file into the firmware images and the start of
// the download to the panel's boot loader (the frames that follow are the boot-loader driver's).
// Edition 2.1's package writer is PackageWriter.cpp.
#include "Boot.h"
#include "Data.h"
#include "FirmwareDialogs.h"
#include "FirmwarePackage.h"
#include "FormControl.h"
#include "Jobs.h"
#include "MessageBox.h"
#include "Net.h"
#include "Operations.h"
#include "Speeds.h"
#include "TForm1.h"

#include <QAction>

using namespace Data;

namespace {

const QString DownloadLine = QStringLiteral("   : download firmware...");
constexpr int ProgressSteps = 121; // the 120 flash blocks, EEPROM block 127 and the end frame, less one

void StartFirmwareDownload(TForm1& form, const Firmware::Images& images)
{
    FlashImage = images.flash;
    EepromImage = images.eeprom;
    FirmwareCrc = images.crc;
    EepromBlocks = images.eepromBlocks;
    form.ComPort1.SetBaudRate(DownloadBaud); // the speed items keep their mark: the end goes back to it
    StepIndex = 0;
    ErrCount = 0;
    SeqState = State::Firmware;
    form.TeProgressBar1->setRange(0, EepromBlocks + ProgressSteps);
    form.TeProgressBar1->SetPosition(1);
    form.TeProgressBar1->show();
    form.HideDeviceBox();
    form.TeMemo1->hide();
    form.TeMemo2->SetColor(LogColors::Reply);
    form.TeMemo2->Clear();
    form.TeMemo2->Add(DownloadLine);
    form.TeMemo2->show();
    // Last, so that a port that cannot be opened ends the download through the driver's stop.
    SendFlashBlock();
    PendingReq = Awaited::BootAck;
}

} // namespace

bool ChooseHexFile(TForm1& form, const QString& title, const QString& prompt)
{
    FileDialog& dialog = form.OpenDialog;
    dialog.Title = title;
    dialog.FileName = prompt;
    dialog.Filter = QStringLiteral("hex файлы|*.hex");
    dialog.FilterIndex = 1;
    dialog.InitialDir = FileDialog::StartFolder();
    return dialog.Execute(&form);
}

void Say(TForm1& form, const QStringList& lines)
{
    form.HideDeviceBox();
    form.TeMemo1->SetColor(LogColors::Reply);
    form.TeMemo1->Clear();
    for (const QString& line : lines)
        form.TeMemo1->Add(line);
    form.TeMemo2->hide();
    form.TeMemo1->show();
}

QString ErrorLine(const QString& why)
{
    return QStringLiteral("   : ERROR - ") + why + u'.';
}

void TForm1::CustomItem13Click()
{
    if (SeqState != 0)
        return;
    if (!ChooseHexFile(*this, QStringLiteral("    OPEN"), QStringLiteral(" -> ВЫБЕРИТЕ ФАЙЛ С ПРОШИВКОЙ...")))
        return;
    const Firmware::FileBytes file = Firmware::ReadFileUpTo(OpenDialog.FileName, Firmware::PackageMax);
    if (!file.error.isEmpty()) {
        Say(*this, {ErrorLine(file.error)});
        return;
    }
    const std::unique_ptr<Firmware::Images> images = Firmware::ImagesOfPackage(file.bytes);
    if (!images) {
        Say(*this, {DownloadLine, QStringLiteral("   : ОШИБКА: НЕВЕРНЫЙ РАЗМЕР ФАЙЛА.")});
        return;
    }
    // A damaged package must not reach a fire panel unless the engineer says so.
    if (!images->crcMatches
        && !MessageBox::AskYesNo(this,
                                 QStringLiteral("Контрольная сумма прошивки в файле не совпадает с её данными: "
                                                "файл может быть повреждён.\nЗагрузить эту прошивку в пульт?"),
                                 true)) {
        Say(*this, {DownloadLine, QStringLiteral("   : ОТМЕНЕНО: НЕВЕРНАЯ CRC ПРОШИВКИ В ФАЙЛЕ.")});
        return;
    }
    StartFirmwareDownload(*this, *images);
}

void SetUpFirmware(TForm1& form)
{
    // The Tools menu's firmware section: the download, a separator, the (hidden) package writer.
    form.CustomItem13 = FormControl<QAction>(form, QStringLiteral("CustomItem13"));
    form.CustomItem14 = FormControl<QAction>(form, QStringLiteral("CustomItem14"));
    form.CustomItem14->setSeparator(true);
    form.CustomItem15 = FormControl<QAction>(form, QStringLiteral("CustomItem15"));
    QObject::connect(form.CustomItem13, &QAction::triggered, &form, &TForm1::CustomItem13Click);
}
