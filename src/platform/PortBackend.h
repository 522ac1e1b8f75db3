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
    // Writes every byte before returning (the reply time-out counts from the end of the write).
    virtual bool Write(const QByteArray& frame, QString* why) = 0;
    virtual bool SetBaudRate(int baud, QString* why) = 0;
    // Drops whatever has arrived and not been delivered yet.
    virtual void ClearInput() = 0;

    std::function<void(const QByteArray&)> OnBytes; // bytes arrived
    std::function<void(const QString&)> OnLost;    // the device went away (adapter unplugged)
};
