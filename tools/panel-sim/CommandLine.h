#pragma once
// The options of the panel-sim executable.
#include "PanelSim.h"

#include <optional>
#include <string>

struct CommandLine {
    sim::SimOptions sim; // all but the configuration image and the log, which main reads and opens
    int baud = 0;        // pace replies at this speed; 0: no pacing
    std::string configFile;
    std::string dumpFile;
    std::string firmwareDumpFile;
    std::string logFile;
    bool help = false;
};

// Parses the arguments; on a bad one returns nothing and says why in *error.
std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string* error);

extern const char* const kHelpText;
