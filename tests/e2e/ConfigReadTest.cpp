// The configuration read job (job state 1) on the sequencer's own timer, against a panel
// started from a known configuration image.
#include "SimLine.h"

#include "Data.h"
#include "Dispatch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace Data;

namespace {

constexpr int kPageStep = 3;   // one read of 96 registers spans three 64-byte pages
constexpr int kLastPage = 201;
constexpr int kReadBytes = 192;

struct ImageFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kzul-e2e-config-" + std::to_string(::getpid()) + ".bin");
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(ConfigImageSize);
    ImageFile()
    {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~ImageFile() { std::filesystem::remove(path); }
};

} // namespace

TEST_F(SimLineTest, ConfigurationReadJob)
{
    const ImageFile image;
    Start({"--config", image.path.string()});
    // The page handler proper belongs to the configuration transfer; this one only keeps what
    // each reply carried and walks the pages as the job does.
    std::vector<std::uint8_t> read(image.bytes.size());
    int replies = 0;
    Dispatch::Register(0x03, 20, [&] {
        ++replies;
        std::copy_n(IoBuf.begin() + 3, kReadBytes, read.begin() + 64 * StepIndex);
        if (StepIndex >= kLastPage)
            SeqState = 0;
        else
            StepIndex = static_cast<std::uint8_t>(StepIndex + kPageStep);
    });

    SeqState = 1;
    StepIndex = 0;
    ErrCount = 0;
    form->Timer_Programm.SetInterval(5);
    form->Timer_Programm.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([] { return SeqState == 0; })) << Log().join('\n').toStdString();

    EXPECT_EQ(replies, kLastPage / kPageStep + 1);
    EXPECT_EQ(StepIndex, kLastPage);
    const std::size_t covered = 64 * kLastPage + kReadBytes;
    EXPECT_TRUE(std::equal(read.begin(), read.begin() + covered, image.bytes.begin()));
    EXPECT_EQ(Log().last(), QStringLiteral("   : ОК."));
}
