#include "PortList.h"
#include "PortListSeam.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

PortListing SystemPorts()
{
    if (PortListSeam::SystemPortsHook)
        return PortListSeam::SystemPortsHook();
    PortListing listing;
    // The kernel's tty class is where the list comes from; without it the list cannot be read.
    const QFileInfo ttyClass(QStringLiteral("/sys/class/tty"));
    listing.readable = ttyClass.isDir() && ttyClass.isReadable() && !QDir(ttyClass.filePath()).isEmpty();
    if (!listing.readable)
        return listing;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        listing.names << info.portName();
    return listing;
}
