/*
 * Implements the in-process line: Open and Close flip the open flag, and Write records each frame,
 * hands it to the peer and schedules the peer's answer chunks on the clock. Unplug reports the
 * loss, then makes every later Open fail.
 */
#include "InProcessLine.h"

bool InProcessLine::Open(const QString& name, int baud, QString* why)
{
    if (openFails) {
        *why = QStringLiteral("No such file or directory: %1").arg(name);
        return false;
    }
    open_ = true;
    baud_ = baud;
    // Counts successful opens only; a failing Open leaves the count as it was.
    ++opens_;
    return true;
}

void InProcessLine::Close()
{
    open_ = false;
}

bool InProcessLine::Write(const QByteArray& frame, QString* why)
{
    if (!open_ || writeFails) {
        *why = QStringLiteral("Input/output error");
        return false;
    }
    std::vector<std::uint8_t> bytes(frame.begin(), frame.end());
    written.push_back(bytes);
    int at = 0;
    // The delays add up, so chunks with delays 5 and 3 arrive 5 and 8 ms after the write.
    for (PeerChunk& chunk : peer_->OnFrame(bytes, baud_)) {
        at += chunk.delayMs;
        // Bytes on the wire reach the port if it is open when they arrive.
        clock_.SingleShot(at, [this, data = std::move(chunk.bytes)] {
            // The open flag is read when the chunk arrives, not when it was written, so a Close in
            // between drops the chunk.
            if (open_ && OnBytes)
                OnBytes(QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
        });
    }
    return true;
}

bool InProcessLine::SetBaudRate(int baud, QString* why)
{
    if (!open_) {
        *why = QStringLiteral("not open");
        return false;
    }
    baud_ = baud;
    return true;
}

void InProcessLine::Unplug()
{
    if (open_ && OnLost)
        OnLost(QStringLiteral("The device was removed"));
    // This holds until openFails is cleared again.
    openFails = true;
}
