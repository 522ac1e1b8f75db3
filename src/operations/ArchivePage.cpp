// The АРХИВ page: the archive grid and its three buttons.
#include "ArchiveFile.h"
#include "ArchiveJobs.h"
#include "CommandGuard.h"
#include "FormControl.h"
#include "GridCells.h"
#include "Net.h"
#include "Operations.h"
#include "PanelReplies.h"

#include <QDate>
#include <QPushButton>

using namespace Data;

namespace {

// The start buttons show this caption while their own job runs, so they act as its stop button;
// each job's end hook restores the caption.
const QString StopCaption = QStringLiteral("ОСТАНОВИТЬ ЗАКАЧКУ АРХИВА");
const QString StoppedLine = QStringLiteral("   : ОК. ЗАКАЧКА АРХИВА ОСТАНОВЛЕНА.");

// The job pane takes the log's place while an archive job runs.
void ShowJobPane(TForm1& form)
{
    form.TeMemo1->hide();
    form.TeMemo2->SetColor(LogColors::Reply);
    form.TeMemo2->Clear();
    form.TeMemo2->Add(ReadingArchiveLine);
    form.TeMemo2->show();
}

// Starting a job sets up both the job and its page: errors are reset and RunJob arms the
// sequencer, and only the job's own button stays enabled.
void StartJob(TForm1& form, std::uint8_t state, QPushButton* own, int progressMax)
{
    ErrCount = 0;
    form.RunJob(state);
    ShowJobPane(form);
    for (QPushButton* button : {form.File_ButtA, form.File_ButtB, form.File_ButtC})
        button->setEnabled(button == own);
    own->setText(StopCaption);
    form.TeProgressBar2->setRange(0, progressMax);
    // Starts at 1 of progressMax (15 records or 150), not at 0.
    form.TeProgressBar2->SetPosition(1);
    form.TeProgressBar2->show();
}

void DrawFileCell(StringGrid* grid, QPainter& p, int col, int row, const QRect& rect, bool selected)
{
    // Centred cells are the heading row, the number column, the arrow column 3, and time and date
    // in columns 5 and 6.
    const bool centred = row == 0 || col == 0 || col == 3 || col == 5 || col == 6;
    grid->DrawStandardCell(p, col, row, rect, selected, centred ? Qt::AlignHCenter : Qt::AlignLeft);
}

} // namespace

void TForm1::File_ButtBClick()
{
    if (ArchLast15)
        StopLast15();
    else
        StartLast15();
}

void TForm1::StartLast15()
{
    // Guards run in this order: a running or other active job refuses the start, and a nonzero
    // DeferIfBusy means the start was parked and runs again later; zero lets it go ahead.
    if (ArchLast15 || SeqState != 0 || DeferIfBusy(&TForm1::StartLast15, CommandTarget::TheJob()))
        return;
    ArchLast15 = 1;
    // Row 0 holds the headings, so only rows from 1 are emptied before new records fill them.
    for (int row = 1; row < FileGrid->RowCount(); ++row)
        for (int col = 0; col < FileGrid->ColCount(); ++col)
            FileGrid->SetCell(col, row, QString());
    StartJob(*this, State::Last15Count, File_ButtB, 15);
}

void TForm1::StopLast15()
{
    // A stop that comes after the job has ended has nothing left to stop.
    if (!ArchLast15 || !InLast15(SeqState) || DeferIfBusy(&TForm1::StopLast15, CommandTarget::TheJob()))
        return;
    EndJob({StoppedLine});
}

void TForm1::File_ButtAClick()
{
    if (ArchToFile)
        StopArchiveDownload();
    else
        StartArchiveDownload();
}

void TForm1::StartArchiveDownload()
{
    if (ArchToFile || SeqState != 0 || DeferIfBusy(&TForm1::StartArchiveDownload, CommandTarget::TheJob()))
        return;
    // The dialog comes before any file or job: a cancel returns with nothing changed.
    SaveDialog.FileName = DefaultArchiveFileName(QDate::currentDate());
    SaveDialog.Filter = QStringLiteral("txt файлы|*.txt");
    SaveDialog.FilterIndex = 1;
    SaveDialog.InitialDir = FileDialog::StartFolder();
    SaveDialog.DefaultSuffix = QStringLiteral("txt"); // the dialog is the configuration file's too
    if (!SaveDialog.Execute(this))
        return;
    // A file that cannot be created is reported in the log with the system's reason, and no job
    // starts.
    if (const QString reason = CreateArchiveFile(SaveDialog.FileName); !reason.isEmpty()) {
        TeMemo1->SetColor(LogColors::Reply);
        TeMemo1->Clear();
        TeMemo1->Add(FileErrorLine(reason));
        return;
    }
    ArchToFile = 1;
    StartJob(*this, State::ArchivePointers, File_ButtA, 150);
}

void TForm1::StopArchiveDownload()
{
    if (!ArchToFile || !InDownload(SeqState) || DeferIfBusy(&TForm1::StopArchiveDownload, CommandTarget::TheJob()))
        return;
    // ClosedArchiveFile closes the file and swaps StoppedLine for the file's error line if closing
    // fails, so the job's end hook then finds no file left to finish.
    EndJob(ClosedArchiveFile({StoppedLine}));
}

void TForm1::File_ButtCClick()
{
    // A single read that is not a job: MayRun decides if it may run now, and a busy line parks it
    // to be retried against the record-count register.
    if (!MayRun(CommandKind::RecordCount)
        || DeferIfBusy(&TForm1::File_ButtCClick, CommandTarget::Reading(PanelReg::RecordCount, 1)))
        return;
    SendReadRegisters(PanelReg::RecordCount, 1, TeMemo1);
    // Set after the send so that the reply is routed to OnRecordCount, which logs the count.
    PendingReq = Awaited::RecordCount;
}

void SetUpArchivePage(TForm1& form)
{
    form.FileGrid = FormControl<StringGrid>(form, QStringLiteral("FileGrid"));
    form.File_ButtA = FormControl<QPushButton>(form, QStringLiteral("File_ButtA"));
    form.File_ButtB = FormControl<QPushButton>(form, QStringLiteral("File_ButtB"));
    form.File_ButtC = FormControl<QPushButton>(form, QStringLiteral("File_ButtC"));
    form.TeProgressBar2 = FormControl<ProgressBar>(form, QStringLiteral("TeProgressBar2"));

    StringGrid* grid = form.FileGrid;
    // Column 3 has no heading text of its own: nullptr leaves what the cell already holds.
    SetColumns(grid, {{48, "№"},
                      {68, "ЗОНА"},
                      {138, "СОСТОЯНИЕ ДО"},
                      {24, nullptr},
                      {138, "СОСТОЯНИЕ ПОСЛЕ"},
                      {71, "ВРЕМЯ"},
                      {76, "ДАТА"}});
    grid->SetCell(0, 1, QStringLiteral("x"));
    // Drawing is handed to DrawFileCell, which only chooses the alignment for each cell.
    grid->OnDrawCell = [grid](QPainter& p, int col, int row, const QRect& rect, bool selected) {
        DrawFileCell(grid, p, col, row, rect, selected);
    };
    QObject::connect(form.File_ButtA, &QPushButton::clicked, &form, &TForm1::File_ButtAClick);
    QObject::connect(form.File_ButtB, &QPushButton::clicked, &form, &TForm1::File_ButtBClick);
    QObject::connect(form.File_ButtC, &QPushButton::clicked, &form, &TForm1::File_ButtCClick);
}
