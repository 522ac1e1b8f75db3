#pragma once
// The serial line to the panel. One read per written request: the receive event fires once,
// when ReadLength() bytes have come or no byte has come for 150 ms; bytes that arrive while
// no reply is awaited are dropped, and the input is emptied before each write. Bytes behind a
// completed read (past ReadLength() in the chunk that completed it, or arriving after it until its
// reply is taken, by AbortAllAsync) are no part of the reply; they are kept (Behind()) for the
// reply's reader to judge: a converter's stray byte, or a second answer; the reader may wait for
// the line to say more before it judges (MsUntilQuiet). After a reply that failed, a write can be
// held until the line has been quiet (HoldUntilQuiet): a late answer to the last request must
// have come and gone before the next request goes out.
#include "Clock.h"
#include "PortBackend.h"
#include "Timer.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class ComPort {
public:
    static constexpr int ReadGapMs = 150;
    // A line that never falls quiet holds a write for at most this many guard times.
    static constexpr int MaxHoldGuards = 4;

    ComPort(Clock& clock, std::unique_ptr<PortBackend> backend);
    ~ComPort();

    // Does nothing when the port is open. The reason of a failure goes to stderr (and to *why).
    bool Open(QString* why = nullptr);
    void Close();
    bool Connected() const;
    // Empties the input, writes the frame and starts awaiting its reply. While the line is held
    // the frame waits (true is returned) and goes out once the line is quiet; OnFrameOut or
    // OnWriteFailed then tells how that went.
    bool Write(const QByteArray& frame);
    // The next write waits until no byte has come for guardMs; bytes that come meanwhile are
    // dropped.
    void HoldUntilQuiet(int guardMs);
    // How long a frame written now would wait, as far as is known now.
    int HoldRemainingMs() const;
    // How long until the frame written last has left on the line (a held frame: its wait too).
    int MsUntilSent() const;
    // A written frame is waiting for the line to fall quiet.
    bool Holding() const { return !held_.isEmpty(); }
    // Cancels the awaited read; bytes of it that came are dropped. A completed read's reply is
    // taken: bytes that come after it are no longer kept behind it.
    void AbortAllAsync();
    // The bytes that came behind the completed read, its reply not taken yet (the first
    // MaxBehind of them).
    const QByteArray& Behind() const { return behind_; }
    static constexpr int MaxBehind = 256;
    // How long until no byte has come for quietMs, while a completed read's reply is not taken
    // yet; at most MaxQuietWaits times quietMs from the read's end (a line that never falls quiet
    // must not keep the reply from being taken).
    int MsUntilQuiet(int quietMs) const;
    static constexpr int MaxQuietWaits = 4;
    // A read has completed and its reply is not taken yet: the port keeps what comes behind it.
    bool ReplyPending() const { return completed_; }

    QString Port() const { return port_; }
    // A change on an open port takes effect at once; when it fails (false, the reason in *why)
    // the port stays closed, so the next send reopens it or reports that it cannot.
    bool SetPort(const QString& name, QString* why = nullptr);
    int BaudRate() const { return baud_; }
    void SetBaudRate(int baud);

    // True from the first byte of an awaited reply until its read completes.
    bool Reading() const { return awaiting_ && !buffer_.isEmpty(); }

    std::function<int()> ReadLength;                 // bytes the awaited reply should have
    std::function<void(const QByteArray&)> OnRxChar; // the read is complete
    std::function<void()> OnFrameOut;                // a held frame has been written
    std::function<void()> OnWriteFailed;             // a frame written could not go out

private:
    void Bytes(const QByteArray& data);
    void Finish();
    void KeepBehind(QByteArrayView bytes);
    void Lost(const QString& why);
    void WriteFailed(const QString& why);
    void Report(const char* what, const QString& why) const;
    bool WriteNow(const QByteArray& frame);
    void HoldTick();
    int MsUntil(std::int64_t at) const; // from now, 0 once past

    std::unique_ptr<PortBackend> backend_;
    Clock& clock_;
    Timer gap_;
    Timer hold_;
    int guardMs_ = 0;              // the line's guard time while it is held, else 0
    std::int64_t quietAt_ = 0;     // when the line counts as quiet
    std::int64_t holdLimit_ = 0;   // when a held frame goes out at the latest
    std::int64_t sentAt_ = 0;      // when the frame written last has left on the line
    std::int64_t lastByteAt_ = 0;  // when the last byte came
    std::int64_t completedAt_ = 0; // when the last read completed
    QByteArray held_;
    QString port_;
    int baud_ = 57600;
    bool awaiting_ = false;
    bool completed_ = false; // a read has completed and its reply is not taken yet
    QByteArray behind_;
    QByteArray buffer_;
};
