/*
 * Handles the link's failures and the effects of the address and speed writes on the form. A step
 * error or time-out goes to ReportLinkError, which logs the job's line and counts errors against
 * its give-up limit; over the limit, EndJob stops the job. A failed send closes the port and arms
 * PortFailTimer, and AfterPortFailure clears the request state once that timer fires.
 */
#include "Data.h"
#include "Dispatch.h"
#include "IntToStrZ.h"
#include "Jobs.h"
#include "MessageBox.h"
#include "Net.h"
#include "PanelRegisters.h"
#include "Speeds.h"
#include "TForm1.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>

using namespace Data;

void TForm1::EndJob(const QStringList& lines)
{
    // The job is looked up before SeqState is cleared, because its end hook and lines are still
    // needed after the clear.
    const Jobs::Job* job = Jobs::JobOf(SeqState);
    SeqState = 0; // first: the status update must not keep the download's port speed
    Timer_Programm.SetEnabled(false);
    UpdateStatusBar();
    TeProgressBar1->hide();
    // The end hook runs after the timer and status bar are reset, so it sees no running job.
    if (job && job->end)
        job->end();
    if (!lines.isEmpty()) {
        TeMemo1->SetColor(LogColors::Reply);
        TeMemo1->Clear();
        for (const QString& line : lines)
            TeMemo1->Add(line);
    }
    TeMemo1->show();
    TeMemo2->hide();
    ComPort1.Close();
}

void TForm1::ReportLinkError(std::uint8_t kind)
{
    // A failed search poll only ends the search at the last bus address; before that the next poll
    // follows.
    if (kind == ErrorKind::Search) {
        if (DevAddr >= MaxBusAddress)
            SearchNotFound();
        return;
    }
    const Jobs::Job* job = Jobs::JobOfKind(kind);
    if (!job)
        return;
    // A kind equal to the job's own picks its error line; any other kind is its time-out kind and
    // picks the time-out line.
    if (const QString& line = kind == job->kind ? job->errorLine : job->timeoutLine; !line.isEmpty()) {
        TeMemo1->SetColor(LogColors::Reply);
        TeMemo1->Add(line);
    }
    // A limit of 0 means errors are logged but never counted.
    if (job->giveUp.limit == 0)
        return;
    ++ErrCount;
    StatusBar1->SetText(2, job->giveUp.title + IntToStrZ(static_cast<std::uint16_t>(ErrCount), 2));
    // With a limit of 3, the fourth error ends the job, but only if that job is still the running
    // one.
    if (ErrCount <= job->giveUp.limit)
        return;
    if (Jobs::JobOf(SeqState) == job)
        EndJob(job->giveUp.lines);
}

void TForm1::UpdateStatusBar()
{
    // While the firmware download runs the port stays at the download speed.
    if (SeqState != State::Firmware) {
        for (std::size_t i = 0; i < BaudItems.size(); ++i)
            if (BaudItems[i]->isChecked())
                ComPort1.SetBaudRate(BaudRates[i]);
    }
    // An out-of-range speed index falls back to 3 before it indexes BaudRates.
    if (BaudIndex > 7)
        BaudIndex = 3;
    StatusBar1->SetText(2, QStringLiteral("DEVICE : А = ") + IntToStrZ(DevAddr, 3) + QStringLiteral("; Baud = ")
                               + QString::number(BaudRates[BaudIndex]));
}

void TForm1::OnAddressWritten()
{
    // The function 06 echo carries the written value's low byte at IoBuf[5], which is the new
    // address.
    DevAddr = IoBuf[5];
    TeSpinEdit1->SetValue(DevAddr);
    TeLabel5->setText(QStringLiteral("Адрес прибора - ") + IntToStrZ(DevAddr, 3));
    UpdateStatusBar();
}

void TForm1::OnBaudWritten()
{
    // The written value counts speeds from 1, so a value of 4 gives index 3.
    BaudIndex = static_cast<std::uint8_t>(IoBuf[5] - 1);
    UpdateStatusBar();
    // Asked once the reply cycle is over: the question's own event loop must not find a reply
    // still being handled.
    AfterReplyCycle([this] {
        if (MessageBox::AskYesNo(this, QStringLiteral("Сменить скорость обмена COM-порта ПК?")))
            SelectBaud(BaudIndex);
    });
}

void TForm1::AfterReplyCycle(std::function<void()> fn)
{
    // During the cycle the call is queued, and ClosingSteps posts it again once inReplyCycle_ is
    // false.
    if (inReplyCycle_)
        afterCycle_.push_back(std::move(fn));
    else
        clock.SingleShot(0, [self = QPointer<TForm1>(this), fn = std::move(fn)] {
            if (self)
                fn();
        });
}

void TForm1::SendFailed()
{
    const Jobs::Job* job = Jobs::JobOf(SeqState);
    if (job && job->sendFailed) {
        // A job with its own send-failure handler ends with the lines that handler returns for the
        // port.
        EndJob(job->sendFailed(ComPort1.Port()));
    } else {
        TeMemo1->SetColor(LogColors::Reply);
        TeMemo1->Add(QStringLiteral("   : ОШИБКА ОТКРЫТИЯ ПОРТА ") + ComPort1.Port());
    }
    PortFailed();
}

void TForm1::PortFailed()
{
    ComPort1.Close();
    Timer_Rx.SetEnabled(false);
    // The reset is deferred to AfterPortFailure, which runs on PortFailTimer.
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
    // Commands parked during the failed exchange are resumed through Timer_Wait.
    if (!parked_.Empty())
        Timer_Wait.SetEnabled(true);
}
