// The simulator behind the in-process line, on the virtual clock.
#include "PanelSimPeer.h"
#include "Requests.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

QByteArray Frame(const sim::Bytes& bytes)
{
    // Copies the bytes into the Qt byte array the line works with.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

TEST(Peer, ReplyComesBackThroughTheLineAtTheLineSpeed)
{
    VirtualClock clock;
    sim::PanelSim panel(sim::SimOptions{});
    PanelSimPeer peer(panel, clock);
    InProcessLine line(clock, peer);
    QByteArray received;
    line.OnBytes = [&received](const QByteArray& bytes) { received += bytes; };
    QString why;
    ASSERT_TRUE(line.Open("sim", 57600, &why));

    ASSERT_TRUE(line.Write(Frame(Read(0x0F00, 96)), &why));
    clock.Advance(34);
    // At 10 bits per byte, 197 bytes take 1970 / 57600 s, about 34.2 ms, so nothing has arrived at
    // 34 ms and all of it has by 35 ms.
    EXPECT_TRUE(received.isEmpty()) << "197 bytes take 34.2 ms at 57600 baud";
    clock.Advance(1);
    ASSERT_EQ(received.size(), 197);
    EXPECT_TRUE(sim::CrcMatches(sim::Bytes(received.begin(), received.end())));
}

TEST(Peer, PanelTimeStartsWithThePeer)
{
    VirtualClock clock;
    // These 5000 ms pass before the peer exists and must not move the panel clock.
    clock.Advance(5000);
    sim::PanelSim panel(sim::SimOptions{});
    PanelSimPeer peer(panel, clock);
    // Only these 61.5 s count, so the panel reads 12:01:01.
    clock.Advance(61'500);
    const std::vector<PeerChunk> chunks = peer.OnFrame(Read(7, 3), 0);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].delayMs, 0) << "no pacing without a speed";
    EXPECT_EQ(chunks[0].bytes, Sealed({247, 3, 6, 0, 12, 0, 1, 0, 1})) << "12:01:01";
}

TEST(Peer, SilenceIsNoChunk)
{
    VirtualClock clock;
    sim::PanelSim panel(sim::SimOptions{});
    PanelSimPeer peer(panel, clock);
    // Address 3 is not the panel's 247, so it stays silent and the peer returns no chunk.
    EXPECT_TRUE(peer.OnFrame(Read(0, 1, 3), 57600).empty());
}

} // namespace
