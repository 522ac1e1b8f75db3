// Cutting the line's byte stream into requests, with the bytes arriving in pieces.
#include "FrameSplitter.h"
#include "Requests.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

constexpr std::int64_t kSilenceUs = 20'000;

class Splitting : public testing::Test {
protected:
    // The lambda captures this, so a splitter made here must not outlive the fixture whose panel_
    // decides where each frame ends.
    sim::FrameSplitter MakeSplitter()
    {
        return sim::FrameSplitter([this](std::span<const std::uint8_t> p) { return panel_.CompleteFrame(p); },
                                  kSilenceUs);
    }

    // Feeds the stream in pieces of the given sizes (cycling), 1 us apart; returns the frames.
    std::vector<sim::Bytes> FeedInPieces(const sim::Bytes& stream, const std::vector<std::size_t>& sizes)
    {
        sim::FrameSplitter splitter = MakeSplitter();
        std::vector<sim::Bytes> frames;
        std::int64_t now = 0;
        // Sizes are used in turn and repeat, so {5, 1} feeds 5, 1, 5, 1 and so on; the min clamps
        // the last piece to what is left of the stream.
        for (std::size_t at = 0, i = 0; at < stream.size(); ++i) {
            const std::size_t n = std::min(sizes[i % sizes.size()], stream.size() - at);
            // Pieces arrive 1 us apart, far inside kSilenceUs, so only the frame shape the panel
            // recognises can end a frame here, never a pause.
            for (sim::Bytes& frame : splitter.Feed(std::span(stream).subspan(at, n), ++now))
                frames.push_back(std::move(frame));
            at += n;
        }
        // Without a pending deadline the splitter holds no bytes, so every byte of the stream left
        // inside some returned frame.
        EXPECT_FALSE(splitter.Deadline()) << "nothing left over";
        return frames;
    }

    // Built with default options; its CompleteFrame is the only judge of where a request ends.
    sim::PanelSim panel_{sim::SimOptions{}};
};

TEST_F(Splitting, RequestsOfEveryShapeSurviveAnySplit)
{
    // One read, a multi-register write, a page write, the closing write to 0xFFFF and a
    // head-and-tail read, so every request shape meets a piece boundary at many offsets.
    const std::vector<sim::Bytes> requests = {Read(0, 24), WriteMany(7, 6, Words({1, 2, 3, 4, 5, 25})),
                                              WriteMany(0x0F00 + 9, 1, Page(9)), WriteOne(0xFFFF, 0), Read(9692, 2)};
    sim::Bytes stream;
    for (const sim::Bytes& r : requests)
        stream.insert(stream.end(), r.begin(), r.end());
    // The sizes run from single bytes to the whole stream at once, plus uneven mixes such as 13,
    // 1, 200.
    for (const std::vector<std::size_t>& sizes : std::vector<std::vector<std::size_t>>{
             {1}, {2}, {3}, {5, 1}, {7}, {8}, {9}, {13, 1, 200}, {64}, {200}, {stream.size()}})
        EXPECT_EQ(FeedInPieces(stream, sizes), requests) << "pieces of " << sizes[0];
}

TEST_F(Splitting, PauseEndsWhatNoShapeEnds)
{
    sim::FrameSplitter splitter = MakeSplitter();
    // None of these bytes make a frame the panel recognises, so only silence can end them.
    const sim::Bytes garbage = {0x00, 0xF7, 0x55};
    EXPECT_TRUE(splitter.Feed(garbage, 1000).empty());
    // The deadline is the time of the last byte plus the silence: 1000 + 20000 = 21000.
    EXPECT_EQ(splitter.Deadline(), 1000 + kSilenceUs);
    // At 20999 the pause is one microsecond short, so nothing is released.
    EXPECT_FALSE(splitter.Flush(1000 + kSilenceUs - 1));
    EXPECT_EQ(splitter.Flush(1000 + kSilenceUs), garbage);
    EXPECT_FALSE(splitter.Deadline());
    // After the flush nothing is pending, so a request fed later is not glued to the garbage.
    EXPECT_EQ(splitter.Feed(Read(0, 1), 50'000), std::vector<sim::Bytes>{Read(0, 1)})
        << "the next request stands alone";
}

TEST_F(Splitting, PauseInsideARequestCutsIt)
{
    sim::FrameSplitter splitter = MakeSplitter();
    const sim::Bytes request = Read(0, 24);
    EXPECT_TRUE(splitter.Feed(std::span(request).first(5), 0).empty());
    // Feeding at exactly the deadline first cuts off the five stale bytes as their own frame, then
    // the whole request completes, giving two frames from one call.
    const std::vector<sim::Bytes> frames = splitter.Feed(request, kSilenceUs);
    EXPECT_EQ(frames, (std::vector<sim::Bytes>{sim::Bytes(request.begin(), request.begin() + 5), request}));
}

TEST_F(Splitting, UnknownFunctionEndsAtThePause)
{
    sim::FrameSplitter splitter = MakeSplitter();
    // Function 0x2B has no known length, so the splitter cannot tell where it ends and holds it
    // until the pause.
    const sim::Bytes identify = Sealed({247, 0x2B, 0x0E, 0x01, 0x00});
    EXPECT_TRUE(splitter.Feed(identify, 0).empty());
    EXPECT_EQ(splitter.Flush(kSilenceUs), identify);
}

TEST_F(Splitting, GarbageRightBeforeARequestSwallowsItUntilThePause)
{
    sim::FrameSplitter splitter = MakeSplitter();
    // The stray leading byte shifts where the splitter looks for a request, so it finds no
    // complete one and the whole stream waits for the pause.
    sim::Bytes stream = {0x03};
    const sim::Bytes request = Read(0, 24);
    stream.insert(stream.end(), request.begin(), request.end());
    EXPECT_TRUE(splitter.Feed(stream, 0).empty());
    EXPECT_EQ(splitter.Flush(kSilenceUs), stream);
    // Fed alone after a second pause, the same request is recognised at once.
    EXPECT_EQ(splitter.Feed(request, 2 * kSilenceUs), std::vector<sim::Bytes>{request}) << "the repeat gets through";
}

TEST_F(Splitting, EndlessStreamIsCutAtTheLongestFrame)
{
    sim::FrameSplitter splitter = MakeSplitter();
    // Zeros never form a frame, so the only thing that can cut them before a pause is the
    // kMaxPending limit.
    const sim::Bytes noise(sim::FrameSplitter::kMaxPending + 10, 0x00);
    const std::vector<sim::Bytes> frames = splitter.Feed(noise, 0);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].size(), sim::FrameSplitter::kMaxPending);
    // The 10 bytes past the limit are still pending, and Drop reports that count.
    EXPECT_EQ(splitter.Drop(), 10u);
}

TEST_F(Splitting, BootFramesInPieces)
{
    sim::SimOptions boot;
    boot.boot = true;
    // In boot mode the panel's CompleteFrame knows the loader's frame shape instead of the normal
    // requests.
    sim::PanelSim loader(std::move(boot));
    sim::FrameSplitter splitter([&loader](std::span<const std::uint8_t> p) { return loader.CompleteFrame(p); },
                                kSilenceUs);
    // 512 bytes of data and a trailing zero, then sealed, make one loader frame.
    sim::Bytes flash(512, 0x5A);
    flash.push_back(0);
    flash = Sealed(flash);
    std::vector<sim::Bytes> frames;
    // All pieces carry the same time, so no pause can cut the frame, and the 100-byte pieces split
    // it at arbitrary points.
    for (std::size_t at = 0; at < flash.size(); at += 100)
        for (sim::Bytes& f :
             splitter.Feed(std::span(flash).subspan(at, std::min<std::size_t>(100, flash.size() - at)), 1))
            frames.push_back(std::move(f));
    EXPECT_EQ(frames, std::vector<sim::Bytes>{flash});
}

} // namespace
