#pragma once
// Serves the simulated panel on a fresh pseudo-terminal pair: prints the terminal's path as the
// first line of standard output and answers requests until SIGINT or SIGTERM.
#include "PanelSim.h"

#include <ostream>
#include <string>

// baud > 0 paces the line at 10 bits a byte; packetMs > 0 hands its bytes over in a USB
// converter's packets, with this latency timer. log: the frame log, or null. Returns false, with
// the reason in *why, when the terminal cannot be made or served.
bool ServeOnPty(sim::PanelSim& panel, int baud, int packetMs, std::ostream* log, std::string* why);
