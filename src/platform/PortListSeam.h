#pragma once
// The port list's seam: tests give the system's list of serial ports here.
#include "PortList.h"

#include <functional>

namespace PortListSeam {
// When set, stands in for the system's list.
inline std::function<PortListing()> SystemPortsHook;
} // namespace PortListSeam
