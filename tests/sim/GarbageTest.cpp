// Random and mangled frames, as a broken master or a noisy line would send them: the simulator
// must answer each one as a panel would (a well-formed reply or silence) and never fail.
#include "FrameSplitter.h"
#include "Requests.h"

#include <gtest/gtest.h>
#include <random>

using namespace simtest;

namespace {

// Frames of three kinds: noise, noise that passes the CRC for this panel, and real requests
// with a byte changed and the CRC made right again.
class FrameMaker {
public:
    explicit FrameMaker(std::uint32_t seed) : random_(seed) {}

    sim::Bytes Next()
    {
        switch (Below(3)) {
        case 0: return Noise(Below(600));
        case 1: {
            sim::Bytes frame = Noise(2 + Below(250));
            frame[0] = 247;
            return Sealed(frame);
        }
        default: {
            const sim::Bytes seeds[] = {Read(0, 24),
                                        Read(0x0F30, 96),
                                        Read(9000, 20),
                                        Read(9692, 2),
                                        WriteOne(17, 0xA940),
                                        WriteMany(7, 6, Words({1, 2, 3, 4, 5, 6})),
                                        WriteMany(0x0F00, 1, Page(0))};
            sim::Bytes frame = seeds[Below(std::size(seeds))];
            frame.resize(frame.size() - 2);
            frame[1 + Below(frame.size() - 1)] = static_cast<std::uint8_t>(Below(256));
            return Sealed(frame);
        }
        }
    }

private:
    std::size_t Below(std::size_t n) { return random_() % n; }
    sim::Bytes Noise(std::size_t n)
    {
        sim::Bytes bytes(n);
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(Below(256));
        return bytes;
    }
    std::mt19937 random_;
};

void ExpectPanelLikeAnswers(bool boot)
{
    sim::SimOptions options;
    options.boot = boot;
    options.archiveRecords = 1600;
    options.eventRate = 50;
    sim::PanelSim panel(std::move(options));
    sim::FrameSplitter splitter([&panel](std::span<const std::uint8_t> p) { return panel.CompleteFrame(p); }, 20'000);
    FrameMaker maker(boot ? 11 : 12);
    std::int64_t now = 0;
    for (int i = 0; i < 20000; ++i) {
        now += 1000;
        // Half of the frames go straight in, half through the splitter as a stream.
        std::vector<sim::Bytes> frames;
        if (i % 2 == 0)
            frames.push_back(maker.Next());
        else
            frames = splitter.Feed(maker.Next(), now);
        for (const sim::Bytes& frame : frames) {
            for (const sim::Chunk& chunk : panel.Handle(frame, now)) {
                if (panel.InBootMode() || chunk.bytes == sim::Bytes{0x07, 0xA5})
                    continue;
                ASSERT_TRUE(sim::CrcMatches(chunk.bytes)) << sim::Hex(frame);
                ASSERT_EQ(chunk.bytes[0], frame[0]);
                ASSERT_LE(chunk.bytes.size(), 5u + 12 * 21);
            }
        }
    }
    EXPECT_EQ(panel.ConfigMemory().size(), sim::ModbusSlave::kConfigSize);
}

TEST(Garbage, PanelProgramAnswersOrStaysSilent)
{
    ExpectPanelLikeAnswers(false);
}

TEST(Garbage, BootLoaderAnswersOrStaysSilent)
{
    ExpectPanelLikeAnswers(true);
}

} // namespace
