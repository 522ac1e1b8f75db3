#pragma once
// What ComPort needs from the thing behind it: a real serial device or an in-process line.
#include <QByteArray>
#include <QString>

#include <functional>

class PortBackend {
public:
    virtual ~PortBackend() = default;
    // Open at the given speed, 8N1, no flow control, DTR and RTS off. On failure *why holds
    // the operating system's reason.
    virtual bool Open(const QString& name, int baud, QString* why) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Hands the frame to the line without waiting for it to go out; false when that fails at
    // once (a failure found later is raised through OnWriteFailed).
    virtual bool Write(const QByteArray& frame, QString* why) = 0;
    // How long a frame of this many bytes takes to leave on the line once written.
    virtual int WriteTimeMs(int bytes) const = 0;
    virtual bool SetBaudRate(int baud, QString* why) = 0;
    // Drops whatever has arrived and not been delivered yet.
    virtual void ClearInput() = 0;

    std::function<void(const QByteArray&)> OnBytes;    // bytes arrived
    std::function<void(const QString&)> OnLost;        // the device went away (adapter unplugged)
    std::function<void(const QString&)> OnWriteFailed; // a written frame could not go out
};
