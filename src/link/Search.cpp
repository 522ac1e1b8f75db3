#include "Data.h"
#include "IntToStrZ.h"
#include "Jobs.h"
#include "Net.h"
#include "PanelRegisters.h"
#include "TForm1.h"

#include <QAction>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>

#include <utility>

using namespace Data;

namespace {
constexpr int DelaysMs[] = {100, 150, 200, 250, 300, 350};
// A poll whose reply was refused because the line showed another answer (behind the reply, or a
// reply from another address) may have hidden the panel's own: the address is asked again, this
// many times at most (a line that never falls quiet must not hold the search at one address),
// before the search moves on. Whatever else the search does not take (a time-out, a CRC error, an
// exception, FF FF, another function code, a byte count that does not match) is passed over.
constexpr int MaxPollRepeats = 3;
} // namespace

void TForm1::CustomItem5Click()
{
    if (SeqState == State::Search) {
        SeqState = 0;
        // The answer to the poll that is out belongs to no search any more: a search started
        // anew before it comes must not take it for the answer to a poll of its own.
        if (PendingReq == Awaited::SearchPoll)
            PendingReq = Awaited::Abandoned;
        // Stopped before the first poll: the address in use before the search stays.
        SearchStopped(DevAddr == 0 ? addrBeforeSearch_ : DevAddr);
        return;
    }
    // Abandoning a configuration transfer or a firmware download half-way would leave the panel
    // half-written, and an archive download a file that looks whole; the search does not start
    // over them.
    if (const Jobs::Job* job = Jobs::JobOf(SeqState); job && !job->searchMayInterrupt)
        return;
    if (SeqState != 0) {
        // The reply its step awaits may be on its way or half read: it is no longer the job's,
        // and its handler must not bring the job back over the search.
        if (PendingReq == Jobs::AwaitedOf(SeqState))
            PendingReq = Awaited::Abandoned;
        EndJob(); // the last 15 records or the monitor, through its own stop
    }
    HideDeviceBox();
    addrBeforeSearch_ = DevAddr;
    DevAddr = 0;
    repeatPoll_ = false;
    TeProgressBar1->setRange(0, MaxBusAddress);
    TeProgressBar1->SetPosition(DevAddr);
    TeProgressBar1->show();
    CustomItem5->setText(QStringLiteral("Stop"));
    RunJob(State::Search);
}

void TForm1::SelectDelay(int index)
{
    for (QAction* item : DelayItems)
        item->setChecked(false);
    DelayItems[static_cast<std::size_t>(index)]->setChecked(true);
    SearchDelay = static_cast<std::uint16_t>(DelaysMs[index]);
}

void TForm1::SearchPoll()
{
    if (!std::exchange(repeatPoll_, false)) {
        if (DevAddr >= MaxBusAddress) { // the last address answered, but not as the panel (or not alone)
            SearchNotFound();
            return;
        }
        ++DevAddr;
        pollRepeats_ = 0;
        TeProgressBar1->SetPosition(DevAddr);
    }
    SendReadRegisters(0, 1, TeMemo1);
}

// Only the search's own poll, while it runs, is asked again (a stopped search's late poll names no
// address of this one).
void TForm1::RepeatSearchPoll()
{
    if (SeqState != State::Search || PendingReq != Awaited::SearchPoll || pollRepeats_ >= MaxPollRepeats)
        return;
    repeatPoll_ = true;
    ++pollRepeats_;
}

Verdict TForm1::OnSearchReply()
{
    // A reply to a search that has been stopped names no panel at the address polled now (the
    // late answer of an address polled before is refused by the reply check).
    if (SeqState != State::Search)
        return Verdict::RefusedOnLine;
    const int value = ReplyRegister(PanelReg::Type);
    if (value == PanelTypeCode)
        EndSearch(QStringLiteral("   : ОБНАРУЖЕН ПРИБОР <КРИНТ-ЗУЛ> ПО АДРЕСУ ") + IntToStrZ(DevAddr, 3));
    // Another kind of device: the search goes on, up to the last address.
    return Verdict::Taken;
}

// The menu and the address field after a search that did not end by a reply.
void TForm1::SearchStopped(std::uint8_t address)
{
    DevAddr = address;
    CustomItem5->setText(QStringLiteral("Start"));
    TeProgressBar1->hide();
    TeSpinEdit1->SetValue(DevAddr);
    TeMenuBar1->setFocus();
}

// The found or not-found ending: the address field gets the address the search stopped at.
void TForm1::EndSearch(const QString& line)
{
    SeqState = 0;
    TeMemo1->Add(line);
    TeProgressBar1->hide();
    CustomItem5->setText(QStringLiteral("Start"));
    TeSpinEdit1->SetValue(DevAddr);
    TeMenuBar1->setFocus();
}

void TForm1::SearchNotFound()
{
    ComPort1.Close();
    EndSearch(QStringLiteral("   : ПРИБОР <КРИНТ-ЗУЛ> НЕ ОБНАРУЖЕН..."));
}

void TForm1::RegisterSearchJob()
{
    // Each poll waits for its time-out (the search delay): the next address follows at once (the
    // same one again, once the line is quiet, after another answer showed on it).
    Jobs::Job job{.kind = ErrorKind::Search, .timeoutKind = ErrorKind::Search, .searchMayInterrupt = true, .paceMs = 5};
    job.steps = {{State::Search, Awaited::SearchPoll, true, [this] { SearchPoll(); }}};
    // Ended early (a port that cannot be used, the window closed): the address in use before.
    job.end = [this] { SearchStopped(addrBeforeSearch_); };
    Jobs::Register(std::move(job));
}
