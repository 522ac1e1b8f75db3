/*
 * Carries out the header's one-read-per-request exchange over a PortBackend. A frame goes out at
 * once through WriteNow, or waits in held_ while the hold timer counts down to a quiet line, and
 * HoldTick then sends it. Incoming bytes reach Bytes: while a reply is awaited they gather in
 * buffer_ until ReadLength() bytes have come or the gap timer calls Finish. Otherwise they are
 * kept behind a completed read and push back the quiet moment of a held line. AbortAllAsync resets
 * the read state before each write and on Close.
 */
#include "ComPort.h"

#include <algorithm>
#include <cstdio>
#include <utility>

ComPort::ComPort(Clock& clock, std::unique_ptr<PortBackend> backend)
    : backend_(std::move(backend)), clock_(clock), gap_(clock, ReadGapMs), hold_(clock, 1)
{
    gap_.OnTimer = [this] { Finish(); };
    hold_.OnTimer = [this] { HoldTick(); };
    backend_->OnBytes = [this](const QByteArray& data) { Bytes(data); };
    backend_->OnLost = [this](const QString& why) { Lost(why); };
    backend_->OnWriteFailed = [this](const QString& why) { WriteFailed(why); };
}

// The backend's callbacks capture this, so they are cleared before the members, backend_ included,
// are destroyed.
ComPort::~ComPort()
{
    backend_->OnBytes = nullptr;
    backend_->OnLost = nullptr;
    backend_->OnWriteFailed = nullptr;
}

void ComPort::Report(const char* what, const QString& why) const
{
    std::fprintf(stderr, "kzul: serial port %s: %s: %s\n", qUtf8Printable(port_), what, qUtf8Printable(why));
}

bool ComPort::Open(QString* reason)
{
    if (backend_->IsOpen())
        return true;
    QString why;
    if (backend_->Open(port_, baud_, &why))
        return true;
    Report("cannot open", why);
    if (reason)
        *reason = why;
    return false;
}

void ComPort::Close()
{
    AbortAllAsync();
    held_.clear(); // the guard time still runs: a late answer may come once the port is open again
    hold_.SetEnabled(false);
    backend_->Close();
}

bool ComPort::Connected() const
{
    return backend_->IsOpen();
}

bool ComPort::Write(const QByteArray& frame)
{
    AbortAllAsync();
    // A frame written while one is held replaces it, and the timer is rearmed for the current
    // remaining wait.
    if (HoldRemainingMs() > 0) {
        held_ = frame;
        hold_.SetInterval(HoldRemainingMs());
        hold_.SetEnabled(true);
        return true;
    }
    return WriteNow(frame);
}

void ComPort::HoldUntilQuiet(int guardMs)
{
    guardMs_ = guardMs;
    const std::int64_t now = clock_.NowMs();
    quietAt_ = now + guardMs;
    // With guardMs 50 at now 1000, quietAt_ is 1050 and holdLimit_ 1200: bytes may keep moving
    // quietAt_ later, but the frame goes out by 1200.
    holdLimit_ = now + static_cast<std::int64_t>(MaxHoldGuards) * guardMs;
}

int ComPort::HoldRemainingMs() const
{
    if (guardMs_ == 0)
        return 0;
    return MsUntil(std::min(quietAt_, holdLimit_));
}

int ComPort::MsUntil(std::int64_t at) const
{
    const std::int64_t until = at - clock_.NowMs();
    return until > 0 ? static_cast<int>(until) : 0;
}

void ComPort::HoldTick()
{
    if (const int wait = HoldRemainingMs(); wait > 0) {
        hold_.SetInterval(wait); // bytes came meanwhile: the quiet starts again
        return;
    }
    hold_.SetEnabled(false);
    const QByteArray frame = std::exchange(held_, {});
    if (frame.isEmpty())
        return;
    if (!WriteNow(frame)) {
        if (OnWriteFailed)
            OnWriteFailed();
    } else if (OnFrameOut) {
        OnFrameOut();
    }
}

int ComPort::MsUntilSent() const
{
    // A held frame must first wait out the hold, then take its own time on the line.
    if (Holding())
        return HoldRemainingMs() + backend_->WriteTimeMs(static_cast<int>(held_.size()));
    return MsUntil(sentAt_);
}

void ComPort::WriteFailed(const QString& why)
{
    // A backend failure when no reply is awaited does not close the port.
    if (!awaiting_)
        return; // nothing of ours was on its way
    Report("write failed", why);
    Close();
    if (OnWriteFailed)
        OnWriteFailed();
}

bool ComPort::WriteNow(const QByteArray& frame)
{
    // Sending ends any hold, and stale input is dropped so that it cannot be read as this frame's
    // reply.
    guardMs_ = 0;
    backend_->ClearInput();
    QString why;
    if (!backend_->Write(frame, &why)) {
        Report("write failed", why);
        return false;
    }
    awaiting_ = true;
    sentAt_ = clock_.NowMs() + backend_->WriteTimeMs(static_cast<int>(frame.size()));
    return true;
}

void ComPort::AbortAllAsync()
{
    awaiting_ = false;
    completed_ = false;
    behind_.clear();
    buffer_.clear();
    gap_.SetEnabled(false);
}

bool ComPort::SetPort(const QString& name, QString* why)
{
    if (name == port_)
        return true;
    port_ = name;
    if (!backend_->IsOpen())
        return true;
    Close();
    return Open(why);
}

void ComPort::SetBaudRate(int baud)
{
    if (baud == baud_)
        return;
    baud_ = baud;
    QString why;
    if (backend_->IsOpen() && !backend_->SetBaudRate(baud, &why)) {
        Report("cannot change the speed", why);
        Close();
    }
}

void ComPort::Bytes(const QByteArray& data)
{
    lastByteAt_ = clock_.NowMs();
    // The read has completed or was aborted: these bytes belong to no reply.
    if (!awaiting_) {
        if (completed_)
            KeepBehind(data);
        if (guardMs_ > 0) // the line is not quiet yet
            quietAt_ = clock_.NowMs() + guardMs_;
        return;
    }
    buffer_.append(data);
    // Without ReadLength, want is 0, so the first chunk completes the read.
    const int want = ReadLength ? ReadLength() : 0;
    if (buffer_.size() >= want) {
        Finish();
        return;
    }
    gap_.SetEnabled(false);
    gap_.SetEnabled(true);
}

void ComPort::Finish()
{
    const int want = ReadLength ? ReadLength() : 0;
    const QByteArray bytes = std::exchange(buffer_, {});
    AbortAllAsync();
    completed_ = true;
    completedAt_ = clock_.NowMs();
    // With want 4 and 6 bytes gathered, OnRxChar gets the first 4 and the last 2 go to behind_,
    // which AbortAllAsync has just emptied.
    KeepBehind(QByteArrayView(bytes).sliced(std::min<qsizetype>(want, bytes.size())));
    if (OnRxChar)
        OnRxChar(bytes.left(want));
}

int ComPort::MsUntilQuiet(int quietMs) const
{
    if (!completed_)
        return 0;
    // With quietMs 20, a last byte at 1030 and completion at 1000, the wait ends at 1050; steady
    // bytes cannot push it past 1080.
    return MsUntil(std::min(lastByteAt_ + quietMs, completedAt_ + std::int64_t{MaxQuietWaits} * quietMs));
}

void ComPort::KeepBehind(QByteArrayView bytes)
{
    // Bytes past MaxBehind in all are dropped.
    behind_.append(bytes.first(std::min<qsizetype>(bytes.size(), MaxBehind - behind_.size())));
}

void ComPort::Lost(const QString& why)
{
    Report("lost", why);
    Close();
}
