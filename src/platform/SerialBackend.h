#pragma once
// A real serial device (or a pseudo-terminal) through QSerialPort.
#include "PortBackend.h"

#include <QSerialPort>

class SerialBackend final : public PortBackend {
public:
    SerialBackend();
    bool Open(const QString& name, int baud, QString* why) override;
    void Close() override;
    bool IsOpen() const override { return port_.isOpen(); }
    bool Write(const QByteArray& frame, QString* why) override;
    int WriteTimeMs(int bytes) const override;
    bool SetBaudRate(int baud, QString* why) override;
    void ClearInput() override;

private:
    bool Gone() const;      // the port's last error says the device went away
    QString Reason() const; // of the port's last error

    QSerialPort port_;
};
