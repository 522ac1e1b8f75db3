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
    // timegm reads the local broken-down time as if it were UTC, so the result carries the local
    // wall-clock reading rather than the true instant.
    return std::chrono::sys_seconds(std::chrono::seconds(::timegm(&local)));
}

bool ReadImage(const std::string& path, sim::Bytes* image)
{
    std::ifstream in(path, std::ios::binary);
    image->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves failbit set and so returns false.
    return in.good() || in.eof();
}

bool WriteBytes(const std::string& path, const sim::Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    std::optional<CommandLine> line = ParseCommandLine(argc, argv, &error);
    if (!line) {
        std::cerr << "panel-sim: " << error << " (see --help)\n";
        // Exit status 2 marks a bad command line or input file; 1 marks a failure to serve or to
        // write a dump.
        return 2;
    }
    if (line->help) {
        std::cout << kHelpText;
        return 0;
    }
    line->sim.clockStart = LocalNow();
    if (!line->configFile.empty()) {
        if (!ReadImage(line->configFile, &line->sim.config)
            || line->sim.config.size() != sim::ModbusSlave::kConfigSize) {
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

    // Read before line->sim is moved into the panel on the next line.
    const int packetMs = line->sim.faults.packetMs;
    sim::PanelSim panel(std::move(line->sim));
    // Returns only once serving has stopped, so the dumps below capture the panel's final state.
    if (!ServeOnPty(panel, line->baud, packetMs, log, &error)) {
        std::cerr << "panel-sim: " << error << '\n';
        return 1;
    }
    // The firmware dump is flash followed directly by the EEPROM contents.
    sim::Bytes firmware = panel.Boot().Flash();
    firmware.insert(firmware.end(), panel.Boot().Eeprom().begin(), panel.Boot().Eeprom().end());
    // Only line->sim was moved from, so the dump paths in line are still intact.
    const std::pair<std::string, const sim::Bytes*> dumps[] = {{line->dumpFile, &panel.ConfigMemory()},
                                                               {line->firmwareDumpFile, &firmware}};
    for (const auto& [path, bytes] : dumps) {
        // An empty path skips that dump.
        if (!path.empty() && !WriteBytes(path, *bytes)) {
            std::cerr << "panel-sim: cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
