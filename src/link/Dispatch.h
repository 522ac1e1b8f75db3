#pragma once
// The reply dispatch table. Each subsystem registers the rows it owns at start-up, so the
// exchange engine needs no knowledge of the subsystems above it.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// What a reply handler made of its reply; the reply cycle acts on it.
enum class Verdict : std::uint8_t {
    // The answer to the request, taken.
    Taken,
    // The answer to the request, taken, but what it brought waits for the engineer's word: the
    // handler's own lines say so, and no "ОК." stands under them.
    TakenSilently,
    // Not the answer to the request (another length or kind): that answer, or a late one to an
    // earlier request, may still be on its way, so the line is held quiet before the next request.
    RefusedOnLine,
    // The answer to the request, refused for what it says: nothing more will come for it.
    RefusedContent,
};

namespace Dispatch {

using Handler = std::function<Verdict()>;

// The handler of replies with this function code while PendingReq is pending. One row a pair:
// a second registration of a pair keeps the first, says so on stderr and is a wiring fault.
void Register(std::uint8_t function, std::uint8_t pending, Handler handler);
// Stands handler in for the pair's row, whatever was there (tests stand in handlers of their own).
void Replace(std::uint8_t function, std::uint8_t pending, Handler handler);
const Handler* Find(std::uint8_t function, std::uint8_t pending);
// A handler is registered for this reply code, with any function code.
bool Handles(std::uint8_t pending);
// The pairs (function, code) registered more than once.
std::vector<std::pair<std::uint8_t, std::uint8_t>> Duplicates();

void Clear();

} // namespace Dispatch
