#include "ComPort.h"

#include <cstdio>

ComPort::ComPort(Clock& clock, std::unique_ptr<PortBackend> backend)
    : backend_(std::move(backend)), gap_(clock, ReadGapMs)
{
    gap_.OnTimer = [this] { Finish(); };
    backend_->OnBytes = [this](const QByteArray& data) { Bytes(data); };
    backend_->OnLost = [this](const QString& why) { Lost(why); };
}

ComPort::~ComPort()
{
    backend_->OnBytes = nullptr;
    backend_->OnLost = nullptr;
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
    backend_->Close();
}

bool ComPort::Connected() const
{
    return backend_->IsOpen();
}

bool ComPort::Write(const QByteArray& frame)
{
    AbortAllAsync();
    backend_->ClearInput();
    QString why;
    if (!backend_->Write(frame, &why)) {
        Report("write failed", why);
        return false;
    }
    awaiting_ = true;
    return true;
}

void ComPort::AbortAllAsync()
{
    awaiting_ = false;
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
    if (!awaiting_)
        return;
    buffer_.append(data);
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
    QByteArray reply = buffer_.left(want);
    AbortAllAsync();
    if (OnRxChar)
        OnRxChar(reply);
}

void ComPort::Lost(const QString& why)
{
    Report("lost", why);
    Close();
}
