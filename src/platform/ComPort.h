#pragma once
// The serial line to the panel. One read per written request: the receive event fires once,
// when ReadLength() bytes have come or no byte has come for 150 ms; bytes that arrive while
// no reply is awaited are dropped, and the input is emptied before each write.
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

    ComPort(Clock& clock, std::unique_ptr<PortBackend> backend);
    ~ComPort();

    // Does nothing when the port is open. The reason of a failure goes to stderr (and to *why).
    bool Open(QString* why = nullptr);
    void Close();
    bool Connected() const;
    // Empties the input, writes the frame and starts awaiting its reply.
    bool Write(const QByteArray& frame);
    // Cancels the awaited read; bytes of it that came are dropped.
    void AbortAllAsync();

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

private:
    void Bytes(const QByteArray& data);
    void Finish();
    void Lost(const QString& why);
    void Report(const char* what, const QString& why) const;

    std::unique_ptr<PortBackend> backend_;
    Timer gap_;
    QString port_;
    int baud_ = 57600;
    bool awaiting_ = false;
    QByteArray buffer_;
};
