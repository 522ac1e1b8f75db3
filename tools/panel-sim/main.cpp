// panel-sim: the simulated panel on a pseudo-terminal (see --help).
#include "CommandLine.h"
#include "PtyServer.h"

#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>

namespace {

// The host's local time, as the panel's clock shows it.
std::chrono::sys_seconds LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return std::chrono::sys_seconds(std::chrono::seconds(::timegm(&local)));
}

bool ReadImage(const std::string& path, sim::Bytes* image)
{
    std::ifstream in(path, std::ios::binary);
    image->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    std::optional<CommandLine> line = ParseCommandLine(argc, argv, &error);
    if (!line) {
        std::cerr << "panel-sim: " << error << " (see --help)\n";
        return 2;
    }
    if (line->help) {
        std::cout << kHelpText;
        return 0;
    }
    line->sim.clockStart = LocalNow();
    if (!line->configFile.empty()) {
        if (!ReadImage(line->configFile, &line->sim.config) || line->sim.config.size() != sim::ModbusSlave::kConfigSize) {
            std::cerr << "panel-sim: " << line->configFile << " is not a " << sim::ModbusSlave::kConfigSize
                      << "-byte configuration image\n";
            return 2;
        }
    }
    std::ofstream logFile;
    std::ostream* log = nullptr;
    if (!line->logFile.empty()) {
        logFile.open(line->logFile);
        if (!logFile) {
            std::cerr << "panel-sim: cannot write " << line->logFile << '\n';
            return 2;
        }
        log = &logFile;
        line->sim.log = log;
    }

    sim::PanelSim panel(std::move(line->sim));
    if (!ServeOnPty(panel, line->baud, log, &error)) {
        std::cerr << "panel-sim: " << error << '\n';
        return 1;
    }
    if (!line->dumpFile.empty()) {
        std::ofstream dump(line->dumpFile, std::ios::binary);
        const sim::Bytes& memory = panel.ConfigMemory();
        dump.write(reinterpret_cast<const char*>(memory.data()), static_cast<std::streamsize>(memory.size()));
        if (!dump.flush()) {
            std::cerr << "panel-sim: cannot write " << line->dumpFile << '\n';
            return 1;
        }
    }
    return 0;
}
