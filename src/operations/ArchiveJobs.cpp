// The two archive jobs: the last 15 records into the grid, and the whole archive into a text
// file. Each reads the archive's pointers and then its records, one register a record.
#include "Data.h"
#include "Jobs.h"
#include "Net.h"
#include "Operations.h"
#include "TForm1.h"

#include <QPushButton>

using namespace Data;

namespace {

constexpr std::uint16_t RecordCountRegister = 6;
constexpr std::uint16_t ArchivePointerRegister = 0x25DC;
constexpr std::uint16_t RecordsPerBlock = 20;

const QString ArchiveTitle = QStringLiteral("ЧТЕНИЕ АРХИВА : ОШИБКИ -> ");
const QStringList ArchiveGiveUp = {QStringLiteral("   : чтение архива событий..."),
                                   QStringLiteral("   : ОШИБКА -> Нет ответа от пульта.")};

std::uint16_t ArchRegister()
{
    return static_cast<std::uint16_t>(ArchReg);
}

} // namespace

void RegisterArchiveJobs(TForm1& form)
{
    LogPane* log = form.TeMemo1;
    Jobs::Job last15{.kind = ErrorKind::Last15,
                     .timeoutKind = ErrorKind::Last15,
                     .giveUp = {20, ArchiveTitle, ArchiveGiveUp},
                     .searchMayInterrupt = true};
    last15.steps = {
        {State::Last15Count, Awaited::Last15Count, true, [log] { SendReadRegisters(RecordCountRegister, 1, log); }},
        {State::Last15Pointers, Awaited::Last15Pointers, true, [log] { SendReadRegisters(ArchivePointerRegister, 2, log); }},
        {State::Last15Record, Awaited::Last15Record, true, [log] { SendReadRecords(ArchRegister(), 1, log); }},
    };
    last15.end = [&form] {
        form.File_ButtA->setEnabled(true);
        form.File_ButtB->setText(QStringLiteral("АРХИВ : ПОСЛЕДНИЕ 15 ЗАПИСЕЙ"));
        form.File_ButtC->setEnabled(true);
        form.TeProgressBar2->hide();
        ArchLast15 = 0;
    };
    Jobs::Register(std::move(last15));

    Jobs::Job download{.kind = ErrorKind::Archive,
                       .timeoutKind = ErrorKind::Archive,
                       .giveUp = {20, ArchiveTitle, ArchiveGiveUp},
                       .searchMayInterrupt = true};
    download.steps = {
        {State::ArchivePointers, Awaited::ArchivePointers, true, [log] { SendReadRegisters(ArchivePointerRegister, 2, log); }},
        {State::ArchiveBlock, Awaited::ArchiveBlock, false, [log] { SendReadRecords(ArchRegister(), RecordsPerBlock, log); }},
    };
    download.end = [&form] {
        form.File_ButtA->setText(QStringLiteral("АРХИВ : СКАЧАТЬ В ФАЙЛ"));
        form.File_ButtB->setEnabled(true);
        form.File_ButtC->setEnabled(true);
        form.TeProgressBar2->hide();
        ArchToFile = 0;
        CloseArchiveFile(); // the lines written so far are kept
    };
    Jobs::Register(std::move(download));
}
