// The bytes from the serial line are outside input: whatever the panel answers, at whatever time,
// the reply path (the read, the reply cycle, the CRC check, the dispatch and every handler) must
// stay inside its buffers and tables, a job must go on, repeat its step or end through its own
// ending, and once the panel falls silent the program must come back idle and take a new command.
//
// An input is a scenario (its first byte: a job started by its own command, or a single command
// awaiting one of the program's reply codes) and then one record for each frame the program
// writes, in order: a control byte, and unless it asks for the simulated panel's own answer, a
// length and that many bytes of reply. The control byte says when the reply comes (at once,
// slowly, after the time-out, never), whether its CRC is made good, whether it comes in two
// parts, and what the engineer presses while it is awaited. The simulated panel sees every frame,
// so that its own answers follow the job wherever the fuzzer takes it. When the records run out
// the panel is silent, the engineer stops whatever can be stopped, and the job must end by
// itself.
//
// With KZUL_REPLY_SEEDS set to a folder, the target first writes there one input per scenario
// with the simulated panel's own answers, so that the fuzzer starts past the CRC.
#include "../support/PrivateRuntimeDir.h"
#include "ReplyScenarios.h"

#include <QApplication>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

namespace {

// The records of one input, handed out to the frames the program writes.
class InputPanel : public LinePeer {
public:
    void Reset(const std::uint8_t* data, std::size_t size, const Scenario& scenario)
    {
        data_ = data;
        left_ = size;
        exhausted_ = false;
        sim_.emplace(scenario.panel());
        peer_.emplace(*sim_, LineProgram::Instance().clock);
    }
    bool Exhausted() const { return exhausted_; }

    std::vector<PeerChunk> OnFrame(const std::vector<std::uint8_t>& frame, int baud) override
    {
        std::vector<PeerChunk> answer = peer_->OnFrame(frame, baud);
        if (left_ < 1 || (!(data_[0] & Control::Panel) && left_ < 2)) {
            exhausted_ = true;
            return {};
        }
        const std::uint8_t control = data_[0];
        Bytes reply;
        if (control & Control::Panel) {
            for (const PeerChunk& c : answer)
                reply.insert(reply.end(), c.bytes.begin(), c.bytes.end());
            ++data_;
            --left_;
        } else {
            const std::size_t n = std::min<std::size_t>(data_[1], left_ - 2);
            reply.assign(data_ + 2, data_ + 2 + n);
            data_ += 2 + n;
            left_ -= 2 + n;
        }
        return LineProgram::Instance().Answer(control, std::move(reply));
    }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t left_ = 0;
    bool exhausted_ = false;
    std::optional<sim::PanelSim> sim_;
    std::optional<PanelSimPeer> peer_;
};

// The simulated panel's answers to a scenario, written down as records that ask for them.
class RecordingPanel : public LinePeer {
public:
    explicit RecordingPanel(const Scenario& s)
        : sim_(s.panel()), peer_(sim_, LineProgram::Instance().clock), cap_(s.frames)
    {
    }

    std::vector<PeerChunk> OnFrame(const std::vector<std::uint8_t>& frame, int baud) override
    {
        if (frames_ >= cap_) {
            exhausted = true;
            return {};
        }
        ++frames_;
        std::vector<PeerChunk> chunks = peer_.OnFrame(frame, baud);
        record.push_back(
            static_cast<char>(chunks.empty() ? Control::Silent | Control::Panel : Control::OnTime | Control::Panel));
        return chunks;
    }

    std::string record;
    bool exhausted = false;

private:
    sim::PanelSim sim_;
    PanelSimPeer peer_;
    int cap_;
    int frames_ = 0;
};

InputPanel& Input()
{
    static InputPanel input;
    return input;
}

void WriteSeeds(const char* folder)
{
    LineProgram& program = LineProgram::Instance();
    const auto& scenarios = program.Scenarios();
    for (std::size_t i = 0; i < scenarios.size(); ++i) {
        RecordingPanel panel(scenarios[i]);
        program.SetPeer(&panel);
        program.Run(i, [&panel] { return panel.exhausted; });
        std::ofstream out(std::string(folder) + "/seed-" + scenarios[i].name, std::ios::binary);
        out.put(static_cast<char>(i));
        out << panel.record;
    }
    program.SetPeer(&Input());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const auto runtimeDir = PrivateRuntimeDir();
    static QApplication app(*argc, *argv);
    LineProgram::Instance().SetPeer(&Input());
    if (const char* seeds = std::getenv("KZUL_REPLY_SEEDS"))
        WriteSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    LineProgram& program = LineProgram::Instance();
    const std::size_t scenario = data[0] % program.Scenarios().size();
    Input().Reset(data + 1, size - 1, program.Scenarios()[scenario]);
    program.Run(scenario, [] { return Input().Exhausted(); });
    return 0;
}
