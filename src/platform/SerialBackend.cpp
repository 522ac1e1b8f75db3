#include "SerialBackend.h"

#include <algorithm>

// A device that went away shows as a failed read (end of file on a hung-up line) or a resource
// error, and the system's text for it is whatever it said last ("Resource temporarily
// unavailable"), which tells the engineer nothing.
bool SerialBackend::Gone() const
{
    return port_.error() == QSerialPort::ResourceError || port_.error() == QSerialPort::ReadError;
}

QString SerialBackend::Reason() const
{
    if (Gone())
        return QStringLiteral("the device is gone (adapter unplugged or port removed)");
    return port_.errorString();
}

SerialBackend::SerialBackend()
{
    QObject::connect(&port_, &QSerialPort::readyRead, [this] {
        const QByteArray data = port_.readAll();
        if (OnBytes && !data.isEmpty())
            OnBytes(data);
    });
    // Once gone, the port would keep failing every read until it is closed.
    QObject::connect(&port_, &QSerialPort::errorOccurred, [this](QSerialPort::SerialPortError e) {
        if (Gone() && port_.isOpen() && OnLost)
            OnLost(Reason());
        else if (e == QSerialPort::WriteError && OnWriteFailed)
            OnWriteFailed(port_.errorString());
    });
}

bool SerialBackend::Open(const QString& name, int baud, QString* why)
{
    port_.setPortName(name);
    if (!port_.open(QIODevice::ReadWrite)) {
        *why = Reason();
        return false;
    }
    const bool ok = port_.setBaudRate(baud) && port_.setDataBits(QSerialPort::Data8)
                    && port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop)
                    && port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!ok) {
        *why = Reason();
        port_.close();
        return false;
    }
    // Modem lines are off; a pseudo-terminal has none, so a refusal here is not an error.
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    port_.clearError();
    return true;
}

void SerialBackend::Close()
{
    if (port_.isOpen())
        port_.close();
}

bool SerialBackend::Write(const QByteArray& frame, QString* why)
{
    // Handed to the device at once, without waiting for the line whatever its speed (what the
    // device cannot take yet goes out from the event loop): left to the event loop, the frame
    // would wait behind whatever the loop does first, a repaint of the window among them.
    port_.clearError();
    if (port_.write(frame) != frame.size() || (!port_.flush() && port_.error() != QSerialPort::NoError)) {
        *why = Reason();
        return false;
    }
    return true;
}

int SerialBackend::WriteTimeMs(int bytes) const
{
    // 10 bits a byte (8N1), rounded up to the next millisecond.
    const qint64 baud = std::max<qint64>(port_.baudRate(), 1);
    return static_cast<int>((bytes * 10 * 1000 + baud - 1) / baud);
}

bool SerialBackend::SetBaudRate(int baud, QString* why)
{
    if (port_.setBaudRate(baud))
        return true;
    *why = Reason();
    return false;
}

void SerialBackend::ClearInput()
{
    port_.clear(QSerialPort::Input);
    port_.readAll();
}
