#include "FaultInjector.h"

#include <utility>

namespace sim {

bool FaultInjector::Draw(double probability)
{
    return static_cast<double>(random_()) / 4294967296.0 < probability;
}

bool FaultInjector::Listed(const std::vector<FaultOptions::Span>& spans) const
{
    for (const FaultOptions::Span& span : spans)
        if (replies_ >= span.first && replies_ <= span.last)
            return true;
    return false;
}

FaultInjector::Applied FaultInjector::Apply(Bytes& reply, bool modbus)
{
    ++replies_;
    const bool exception = Draw(options_.exception);
    const bool badCrc = Draw(options_.badCrc);
    const bool truncate = Draw(options_.truncate);
    const std::mt19937::result_type cutDraw = random_();
    const bool delay = Draw(options_.delay);
    const bool drop = Draw(options_.drop) || Listed(options_.dropReplies);
    const bool foreign = Draw(options_.foreign);
    const bool duplicate = Draw(options_.duplicate);
    const bool copyLater = duplicate && Draw(0.5); // no draw without the fault: other seeds keep their faults

    Applied applied;
    auto note = [&applied](const std::string& what) {
        applied.note += (applied.note.empty() ? "fault: " : ", ") + what;
    };
    if (exception && modbus && reply.size() >= 2) {
        reply = ExceptionReply(reply[0], reply[1], Exception::DeviceFailure);
        note("exception");
    }
    if (foreign && modbus && reply.size() >= 4) {
        // As another device on the bus would answer, or a late answer from another address.
        reply[0] = static_cast<std::uint8_t>(reply[0] % 247 + 1);
        reply.resize(reply.size() - 2);
        Seal(reply);
        note("from address " + std::to_string(reply[0]));
    }
    if (badCrc && !reply.empty()) {
        reply.back() ^= 0xFF;
        note("bad CRC");
    }
    if (truncate && reply.size() > 1) {
        reply.resize(1 + cutDraw % (reply.size() - 1));
        note("cut to " + std::to_string(reply.size()) + " bytes");
    }
    if (delay) {
        applied.extraDelayUs = std::int64_t{options_.delayMs} * 1000;
        note("delayed " + std::to_string(options_.delayMs) + " ms");
    }
    if (drop) {
        applied.dropped = true;
        note("dropped");
        return applied;
    }
    reply.insert(reply.end(), options_.tail.begin(), options_.tail.end()); // behind each copy too
    Bytes own = reply;                                                     // the reply once, as the line gives it
    Bytes later; // this reply's copy for ahead of the next reply, noted when it goes out
    if (duplicate && modbus && copyLater) {
        later = own;
    } else if (duplicate && modbus) {
        reply.insert(reply.end(), own.begin(), own.end());
        note("sent twice");
    }
    // Ahead of the reply: a copy of the reply before it, drawn or listed.
    const bool lateAnswer = modbus && !previous_.empty() && Listed(options_.lateAnswers);
    Bytes ahead = std::exchange(copy_, std::move(later));
    bool split = lateAnswer;
    if (!ahead.empty()) {
        note("an earlier reply's copy ahead");
        if (options_.packetMs > 0 && copiesAhead_++ % 2 == 1)
            split = true;
    } else if (lateAnswer) {
        ahead = previous_;
        note("the reply before it again, ahead");
    }
    if (modbus)
        previous_ = std::move(own);
    reply.insert(reply.begin(), ahead.begin(), ahead.end());
    if (split) {
        constexpr int UsualLatencyMs = 16;
        applied.splitAt = ahead.size() + 1;
        applied.splitGapUs = std::int64_t{options_.packetMs > 0 ? options_.packetMs : UsualLatencyMs} * 1000;
        note("split after its address");
    }
    return applied;
}

} // namespace sim
