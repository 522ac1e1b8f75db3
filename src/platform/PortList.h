#pragma once
// The system's list of serial ports, behind a seam that tests can fill (PortListSeam.h).
#include <QStringList>

struct PortListing {
    bool readable = true; // false when the system's list cannot be read at all
    QStringList names;    // port names as the system gives them (ttyUSB0, ttyS0 ...)
};

PortListing SystemPorts();
