#pragma once
// The whole program on a virtual clock and the in-process line, with the scenarios the reply-path
// fuzzer runs: every job started by its own command, and a command for every other reply code
// the program awaits. One window serves every run; each run must leave it idle as it found it.
#include "Data.h"
#include "InProcessLine.h"
#include "PanelSimPeer.h"
#include "TForm1.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The control byte of a reply record.
namespace Control {
constexpr std::uint8_t OnTime = 0; // the two low bits: when the reply comes
constexpr std::uint8_t Slow = 1;
constexpr std::uint8_t Late = 2; // after any reply time-out
constexpr std::uint8_t Silent = 3;
constexpr std::uint8_t FixCrc = 4;  // the record's bytes get a good CRC appended
constexpr std::uint8_t Split = 8;   // in two parts, a pause longer than the read's gap between them
constexpr std::uint8_t Busy = 16;   // the record count is asked for while the reply is awaited
constexpr std::uint8_t Stop = 32;   // the running job's stop is pressed meanwhile
constexpr std::uint8_t Search = 64; // the device search is started (or stopped) meanwhile
constexpr std::uint8_t Panel = 128; // the simulated panel's own answer: no length or bytes follow
} // namespace Control

struct Scenario {
    std::string name;
    std::function<void(TForm1&)> start;
    std::function<sim::SimOptions()> panel; // the simulated panel that answers its seed
    int frames = 400;                       // frames its seed answers
};

class LineProgram {
public:
    static LineProgram& Instance();

    const std::vector<Scenario>& Scenarios() const { return scenarios_; }
    void SetPeer(LinePeer* peer) { peer_.to = peer; }

    // Runs scenario i until the panel has no more to say (exhausted) or the job has ended; then
    // stops what runs, awaits the idle window and checks that a new command goes out. Aborts
    // when anything that must hold does not.
    void Run(std::size_t i, const std::function<bool()>& exhausted);

    // The reply the control byte asks for, and the engineer's presses it schedules.
    std::vector<PeerChunk> Answer(std::uint8_t control, Bytes reply);

    VirtualClock clock;

private:
    LineProgram();

    struct Forward : LinePeer {
        LinePeer* to = nullptr;
        bool silent = false; // the panel has had its say: nothing more is taken from it
        std::vector<PeerChunk> OnFrame(const std::vector<std::uint8_t>& f, int baud) override
        {
            return silent ? std::vector<PeerChunk>{} : to->OnFrame(f, baud);
        }
    };
    // What the window shows when nothing runs.
    struct View {
        QStringList texts;
        std::vector<bool> flags;
        bool operator==(const View&) const = default;
    };

    View Look() const;
    bool Idle() const;
    bool Stuck() const;
    void StopWhatRuns();
    void Press(int delayMs, std::function<void()> press);
    void AddCommandScenarios();

    Forward peer_;
    InProcessLine* line_ = nullptr;
    std::unique_ptr<TForm1> form_;
    QTemporaryDir dir_;
    Data::ConfigImageArray sound_{};
    std::vector<Scenario> scenarios_;
    View idle_;
    int pressesDue_ = 0;
    bool searched_ = false; // the search ran: it leaves the port open when it finds the panel or is stopped
};
