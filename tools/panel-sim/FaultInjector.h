#pragma once
// Faults on the panel's replies, each with its own probability, drawn from a seeded generator:
// the same seed and the same requests give the same faults. Every reply draws the same number of
// values, so changing one probability does not move the draws of the others.
#include "Frames.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace sim {

struct FaultOptions {
    std::uint32_t seed = 1;
    double drop = 0;      // no reply at all
    double badCrc = 0;    // the last byte flipped
    double truncate = 0;  // cut after 1 .. n-1 bytes
    double delay = 0;     // sent delayMs late, past the master's time-out
    double exception = 0; // a MODBUS reply replaced by exception 04 (slave device failure)
    double foreign = 0;   // a MODBUS reply sent from the next bus address, its CRC made good
    // A MODBUS reply sent twice: its copy follows it at once, or (one time in two) goes out just
    // ahead of the next reply, as a buffering gateway repeats a frame. Either way two answers
    // come in one reply's time.
    double duplicate = 0;
    int delayMs = 4000;
    // Replies dropped by their number (the first reply is 1), whatever the draws: spans first..last.
    struct Span {
        long first;
        long last;
    };
    std::vector<Span> dropReplies;
    // Bytes that follow every reply frame sent, whatever the draws, as many RS-485 converters
    // give a stray byte or three when the line turns round (00, FF, half a character such as F8).
    Bytes tail;
    // Ahead of these replies, by number, the reply sent before goes out again, as a late answer,
    // and the reply is split right after its address byte (see splitAt), whatever the draws (the
    // first reply sent has none before it).
    std::vector<Span> lateAnswers;
    // The latency timer of the USB converter the PC reads the line through (0: none), which hands
    // the bytes over in packets (UsbPackets). Its timer may run out right after the address of the
    // answer behind a late one: with it, every other copy sent ahead of a reply splits that reply
    // so.
    int packetMs = 0;
};

class FaultInjector {
public:
    explicit FaultInjector(const FaultOptions& options) : options_(options), random_(options.seed) {}

    struct Applied {
        bool dropped = false;
        std::int64_t extraDelayUs = 0;
        // The reply is split after this many bytes (0: it is not): the rest follows splitGapUs
        // later, one latency of the converter (16 ms, its usual one, without --packets).
        std::size_t splitAt = 0;
        std::int64_t splitGapUs = 0;
        std::string note; // the faults applied, "" when none
    };
    // Applies this reply's faults to it. modbus: the reply is a MODBUS frame, which the
    // exception fault can replace.
    Applied Apply(Bytes& reply, bool modbus);

private:
    bool Draw(double probability);

    bool Listed(const std::vector<FaultOptions::Span>& spans) const;

    FaultOptions options_;
    std::mt19937 random_;
    long replies_ = 0;
    Bytes copy_;           // a reply's copy that goes out ahead of the next reply sent
    Bytes previous_;       // the last MODBUS reply sent, with the line's stray bytes
    long copiesAhead_ = 0; // copies sent ahead of a reply so far
};

} // namespace sim
