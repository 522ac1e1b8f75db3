// The hidden package writer of the Tools menu (edition 2.1 only): a firmware package made of a
// flash file and an EEPROM file, for the download to take.
#include "Data.h"
#include "FirmwareDialogs.h"
#include "FirmwarePackage.h"
#include "MessageBox.h"
#include "Operations.h"
#include "TForm1.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

using namespace Data;

namespace {

// A flash or EEPROM file of the package writer, read and checked; false (and said) when refused.
bool ReadPart(TForm1& form, const QString& path, const QString& name, qint64 limit, QByteArray* bytes)
{
    Firmware::FileBytes file = Firmware::ReadFileUpTo(path, limit);
    if (!file.error.isEmpty()) {
        Say(form, {ErrorLine(file.error)});
        return false;
    }
    switch (Firmware::CheckPart(file.bytes.size(), limit)) {
    case Firmware::Part::Empty: Say(form, {QStringLiteral("   : ОШИБКА: ФАЙЛ %1 ПУСТ.").arg(name)}); return false;
    case Firmware::Part::TooLarge:
        Say(form, {QStringLiteral("   : ОШИБКА: ФАЙЛ %1 БОЛЬШЕ %2 БАЙТ.").arg(name).arg(limit)});
        return false;
    case Firmware::Part::Taken: break;
    }
    *bytes = std::move(file.bytes);
    return true;
}

} // namespace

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
    if (!ChooseHexFile(*this, QStringLiteral("    OPEN HEX FILE OF EEPROM"),
                       QStringLiteral(" -> ВЫБЕРИТЕ ФАЙЛ EEPROM")))
        return;
    QByteArray eeprom;
    if (!ReadPart(*this, OpenDialog.FileName, QStringLiteral("EEPROM"), EepromSize, &eeprom))
        return;
    const QString output = Firmware::PackageNameFor(flashPath);
    if (QFileInfo::exists(output)
        && !MessageBox::AskYesNo(
            this, QStringLiteral("Файл %1 уже существует.\nЗаменить его?").arg(QDir::toNativeSeparators(output)), true))
        return;
    const QString failed = Firmware::WriteFileWhole(output, Firmware::BuildPackage(flash, eeprom));
    if (!failed.isEmpty())
        Say(*this, {ErrorLine(failed)});
}

void SetUpPackageWriter(TForm1& form)
{
    QObject::connect(form.CustomItem15, &QAction::triggered, &form, &TForm1::CustomItem15Click);
}
