// The two archive jobs: the last 15 records into the grid, and the whole archive into a text
// file. Each reads the archive's pointers and then its records, one register a record.
#include "ArchiveJobs.h"

#include "ArchiveFile.h"
#include "ArchiveRecord.h"
#include "IntToStrZ.h"
#include "Net.h"
#include "Operations.h"
#include "PanelReplies.h"

#include <QPushButton>

#include <algorithm>

using namespace Data;

namespace {

constexpr int RecordsPerBlock = 20;
constexpr int Last15Rows = 15;
constexpr int PaceMs = 5; // from a reply to the next request

const QString ArchiveTitle = QStringLiteral("ЧТЕНИЕ АРХИВА : ОШИБКИ -> ");
const QStringList ArchiveGiveUp = {ReadingArchiveLine, QStringLiteral("   : ОШИБКА -> Нет ответа от пульта.")};

std::uint16_t ArchRegister()
{
    return static_cast<std::uint16_t>(ArchReg);
}

ArchiveRecord RecordAt(int k)
{
    return ArchiveRecord::From(&IoBuf[static_cast<std::size_t>(3 + ArchiveRecord::Size * k)]);
}

// A reply holds the bytes its request asked for; one of another length may answer another
// request.
bool Holds(int bytes)
{
    return IoBuf[2] == bytes;
}

// The records of the next block: never past the ring's last register, after which the pointer
// registers follow, nor past the records still wanted.
int BlockRecords()
{
    return std::min({RecordsPerBlock, static_cast<int>(ArchLeft), Ring::Last + 1 - static_cast<int>(ArchReg)});
}

// Ends the running job on an answer the archive cannot come from; the reply gets no "ОК.".
Verdict EndOnBadArchive(TForm1& form, const QString& why)
{
    form.EndJob({ReadingArchiveLine, QStringLiteral("   : ОШИБКА -> ") + why});
    return Verdict::RefusedContent;
}

// Takes the pointers of the reply (head, then tail), when both lie in the ring.
Verdict TakePointers(TForm1& form)
{
    if (!Holds(4))
        return Verdict::RefusedOnLine;
    ArchHead = ReplyWord(3);
    ArchTail = ReplyWord(5);
    if (Ring::Holds(ArchHead) && Ring::Holds(ArchTail))
        return Verdict::Taken;
    return EndOnBadArchive(form, QStringLiteral("указатели архива вне ячеек %1..%2: %3, %4.")
                                     .arg(Ring::First)
                                     .arg(Ring::Last)
                                     .arg(ArchHead)
                                     .arg(ArchTail));
}

// A text file that fails ends the download; what was written before stays in it.
Verdict EndOnFileError(TForm1& form, const QString& reason)
{
    ArchiveFile.reset();
    form.EndJob({FileErrorLine(reason)});
    return Verdict::RefusedContent;
}

void ShowArchiveRow(TForm1& form, int row)
{
    const QStringList cells = ArchiveGridCells(RecordAt(0));
    for (int col = 1; col <= cells.size(); ++col)
        form.FileGrid->SetCell(col, row, cells[col - 1]);
    form.FileGrid->SetCell(0, row, IntToStrZ(ArchNo, 4));
}

void Advance(ProgressBar* bar, int by)
{
    bar->SetPosition(bar->value() + by);
}

} // namespace

QStringList ClosedArchiveFile(const QStringList& lines)
{
    const QString reason = FinishArchiveFile();
    return reason.isEmpty() ? lines : QStringList{FileErrorLine(reason)};
}

Verdict TForm1::OnArchiveCount15()
{
    if (!Holds(2))
        return Verdict::RefusedOnLine;
    // The rows are numbered from the count, also past the ring's size (the panel counts on after
    // its ring has wrapped); the records read are the ring's newest 15 all the same.
    const int count = ReplyWord(3);
    ArchNo = static_cast<std::uint16_t>(count > Last15Rows ? count - Last15Rows : 0);
    SeqState = State::Last15Pointers;
    ErrCount = 0;
    return Verdict::Taken;
}

Verdict TForm1::OnArchivePointers15()
{
    if (const Verdict pointers = TakePointers(*this); pointers != Verdict::Taken)
        return pointers;
    // The pointers name the newest and the oldest record: head equal to tail is one record, as
    // in the download. (The count, read a request earlier, may predate a first record.)
    int start = ArchTail;
    int n = Last15Rows;
    if (ArchHead >= ArchTail) {
        n = ArchHead - ArchTail + 1;
        if (n > Last15Rows) {
            start = ArchHead - (Last15Rows - 1);
            n = Last15Rows;
        }
    } else { // wrapped: every register holds a record
        start = ArchHead - (Last15Rows - 1);
        if (start < Ring::First)
            start += Ring::Size;
    }
    ArchReg = start;
    ArchLeft = n;
    SeqState = State::Last15Record;
    ErrCount = 0;
    return Verdict::Taken;
}

Verdict TForm1::OnArchiveRecord()
{
    if (!Holds(ArchiveRecord::Size))
        return Verdict::RefusedOnLine;
    ErrCount = 0;
    ArchReg = Ring::Advance(ArchReg, 1);
    ShowArchiveRow(*this, ArchLeft); // the oldest at the bottom, the newest in row 1
    --ArchLeft;
    if (ArchLeft != 0)
        Advance(TeProgressBar2, 1);
    ++ArchNo;
    if (ArchLeft == 0)
        EndJob({ReadingArchiveLine});
    return Verdict::Taken;
}

Verdict TForm1::OnArchivePointersFile()
{
    if (const Verdict pointers = TakePointers(*this); pointers != Verdict::Taken)
        return pointers;
    if (const QString reason = WriteArchiveLines(ArchiveFileHeader(QDateTime::currentDateTime())); !reason.isEmpty())
        return EndOnFileError(*this, reason);
    ArchReg = ArchTail;
    ArchLeft = ArchHead >= ArchTail ? ArchHead - ArchTail + 1 : Ring::Size;
    ArchSerial = 1;
    TeProgressBar2->setMaximum(ArchLeft);
    SeqState = State::ArchiveBlock;
    ErrCount = 0;
    return Verdict::Taken;
}

Verdict TForm1::OnArchiveBlock()
{
    const int n = BlockRecords();
    if (!Holds(ArchiveRecord::Size * n))
        return Verdict::RefusedOnLine;
    ErrCount = 0;
    QStringList lines;
    for (int k = 0; k < n; ++k)
        lines << ArchiveFileLine(static_cast<std::uint16_t>(ArchSerial++), RecordAt(k));
    if (const QString reason = WriteArchiveLines(lines); !reason.isEmpty())
        return EndOnFileError(*this, reason);
    ArchReg = Ring::Advance(ArchReg, n);
    ArchLeft -= n;
    Advance(TeProgressBar2, n);
    if (ArchLeft > 0)
        return Verdict::Taken;
    const QStringList end = ClosedArchiveFile({ReadingArchiveLine});
    EndJob(end);
    // A file that would not close ends with its error line, not "ОК.".
    return end.first() == ReadingArchiveLine ? Verdict::Taken : Verdict::RefusedContent;
}

Verdict TForm1::OnRecordCount()
{
    if (!Holds(2))
        return Verdict::RefusedOnLine;
    TeMemo1->Add(QStringLiteral("   : ЗАПИСЕЙ - ") + IntToStrZ(static_cast<std::uint16_t>(ReplyWord(3)), 4));
    return Verdict::Taken;
}

void RegisterArchiveJobs(TForm1& form)
{
    LogPane* log = form.TeMemo1;
    Jobs::Job last15{.kind = ErrorKind::Last15,
                     .timeoutKind = ErrorKind::Last15,
                     .giveUp = {20, ArchiveTitle, ArchiveGiveUp},
                     .searchMayInterrupt = true,
                     .paceMs = PaceMs};
    last15.steps = {
        {State::Last15Count, Awaited::Last15Count, true, [log] { SendReadRegisters(PanelReg::RecordCount, 1, log); }},
        {State::Last15Pointers, Awaited::Last15Pointers, true,
         [log] { SendReadRegisters(Ring::PointerRegister, 2, log); }},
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
                       .searchMayInterrupt = false, // cut half-way, its file would look whole
                       .paceMs = PaceMs};
    // Each block closes the port after its reply and opens it again for the next, so that the port
    // is free between two blocks.
    download.steps = {
        {State::ArchivePointers, Awaited::ArchivePointers, true,
         [log] { SendReadRegisters(Ring::PointerRegister, 2, log); }},
        {State::ArchiveBlock, Awaited::ArchiveBlock, false,
         [log] { SendReadRecords(ArchRegister(), static_cast<std::uint16_t>(BlockRecords()), log); }},
    };
    download.closeQuestion = QStringLiteral("Идёт скачивание архива в файл: если закрыть программу сейчас, в "
                                            "файле останется только часть архива.\nЗакрыть программу?");
    download.end = [&form] {
        form.File_ButtA->setText(QStringLiteral("АРХИВ : СКАЧАТЬ В ФАЙЛ"));
        form.File_ButtB->setEnabled(true);
        form.File_ButtC->setEnabled(true);
        form.TeProgressBar2->hide();
        ArchToFile = 0;
        // Ended early (given up, a failed send, the window closed): the lines written so far are
        // kept, and a file that will not close is said once the job's own lines stand in the log.
        if (const QString reason = FinishArchiveFile(); !reason.isEmpty())
            form.AfterReplyCycle([&form, reason] { form.TeMemo1->Add(FileErrorLine(reason)); });
    };
    Jobs::Register(std::move(download));

    static constexpr ReplyRow rows[] = {
        {Awaited::Last15Count, &TForm1::OnArchiveCount15}, {Awaited::Last15Pointers, &TForm1::OnArchivePointers15},
        {Awaited::Last15Record, &TForm1::OnArchiveRecord}, {Awaited::ArchivePointers, &TForm1::OnArchivePointersFile},
        {Awaited::ArchiveBlock, &TForm1::OnArchiveBlock},  {Awaited::RecordCount, &TForm1::OnRecordCount},
    };
    RegisterReplyRows(form, rows);
}
