#pragma once
// The system's list of serial ports.
#include <QStringList>

#include <functional>

struct PortListing {
    bool readable = true; // false when the system's list cannot be read at all
    QStringList names;    // port names as the system gives them (ttyUSB0, ttyS0 ...)
};

PortListing SystemPorts();

// When set, stands in for the system's list (tests).
inline std::function<PortListing()> SystemPortsHook;
