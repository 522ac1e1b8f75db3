#pragma once
// The reply dispatch table. Each subsystem registers the rows it owns at start-up, so the
// exchange engine needs no knowledge of the subsystems above it.
#include <cstdint>
#include <functional>

namespace Dispatch {

using Handler = std::function<void()>;

// The handler of replies with this function code while PendingReq is pending. A handler that
// rejects its reply sets PendingReq to 255.
void Register(std::uint8_t function, std::uint8_t pending, Handler handler);
const Handler* Find(std::uint8_t function, std::uint8_t pending);

void Clear();

} // namespace Dispatch
