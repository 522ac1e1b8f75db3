// The Tools menu's firmware commands: a package file into the firmware images and the start of
// the download to the panel's boot loader (the frames that follow are the boot-loader driver's);
// and the package writer, which makes a package of a flash file and an EEPROM file.
#include "Boot.h"
#include "Data.h"
#include "FirmwarePackage.h"
#include "Jobs.h"
#include "MessageBox.h"
#include "Net.h"
#include "Operations.h"
#include "Speeds.h"
#include "TForm1.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Data;

namespace {

const QString DownloadLine = QStringLiteral("   : download firmware...");
constexpr int ProgressSteps = 121; // the 120 flash blocks, EEPROM block 127 and the end frame, less one

// The open dialog, set up for one of the commands' files; true once the user has chosen one.
bool ChooseHexFile(TForm1& form, const QString& title, const QString& prompt)
{
    FileDialog& dialog = form.OpenDialog;
    dialog.Title = title;
    dialog.FileName = prompt;
    dialog.Filter = QStringLiteral("hex файлы|*.hex");
    dialog.FilterIndex = 1;
    dialog.InitialDir = QCoreApplication::applicationDirPath();
    return dialog.Execute(&form);
}

// A command's outcome in the exchange log, brought back in place of the job pane.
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

// A flash or EEPROM file of the package writer, read and checked; false (and said) when refused.
bool ReadPart(TForm1& form, const QString& path, const QString& name, qint64 limit, QByteArray* bytes)
{
    Firmware::FileBytes file = Firmware::ReadFileUpTo(path, limit);
    if (!file.error.isEmpty()) {
        Say(form, {ErrorLine(file.error)});
        return false;
    }
    switch (Firmware::CheckPart(file.bytes.size(), limit)) {
    case Firmware::Part::Empty:
        Say(form, {QStringLiteral("   : ОШИБКА: ФАЙЛ %1 ПУСТ.").arg(name)});
        return false;
    case Firmware::Part::TooLarge:
        Say(form, {QStringLiteral("   : ОШИБКА: ФАЙЛ %1 БОЛЬШЕ %2 БАЙТ.").arg(name).arg(limit)});
        return false;
    case Firmware::Part::Taken:
        break;
    }
    *bytes = std::move(file.bytes);
    return true;
}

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

void TForm1::CustomItem15Click()
{
    if (SeqState != 0)
        return;
    if (!ChooseHexFile(*this, QStringLiteral("    OPEN HEX FILE OF FLASH"), QStringLiteral(" -> ВЫБЕРИТЕ ФАЙЛ FLASH")))
        return;
    const QString flashPath = OpenDialog.FileName;
    QByteArray flash;
    if (!ReadPart(*this, flashPath, QStringLiteral("FLASH"), FlashSize, &flash))
        return;
    if (!ChooseHexFile(*this, QStringLiteral("    OPEN HEX FILE OF EEPROM"), QStringLiteral(" -> ВЫБЕРИТЕ ФАЙЛ EEPROM")))
        return;
    QByteArray eeprom;
    if (!ReadPart(*this, OpenDialog.FileName, QStringLiteral("EEPROM"), EepromSize, &eeprom))
        return;
    const QString output = Firmware::PackageNameFor(flashPath);
    if (QFileInfo::exists(output)
        && !MessageBox::AskYesNo(this,
                                 QStringLiteral("Файл %1 уже существует.\nЗаменить его?").arg(QDir::toNativeSeparators(output)),
                                 true))
        return;
    const QString failed = Firmware::WriteFileWhole(output, Firmware::BuildPackage(flash, eeprom));
    if (!failed.isEmpty())
        Say(*this, {ErrorLine(failed)});
}

void SetUpFirmware(TForm1& form)
{
    QObject::connect(form.CustomItem13, &QAction::triggered, &form, &TForm1::CustomItem13Click);
    QObject::connect(form.CustomItem15, &QAction::triggered, &form, &TForm1::CustomItem15Click);
}
