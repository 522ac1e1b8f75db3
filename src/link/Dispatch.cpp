#include "Dispatch.h"

#include <map>
#include <utility>

namespace {
std::map<std::pair<std::uint8_t, std::uint8_t>, Dispatch::Handler>& Rows()
{
    static std::map<std::pair<std::uint8_t, std::uint8_t>, Dispatch::Handler> rows;
    return rows;
}
std::map<std::uint8_t, Dispatch::Handler>& JobEnds()
{
    static std::map<std::uint8_t, Dispatch::Handler> ends;
    return ends;
}
} // namespace

void Dispatch::Register(std::uint8_t function, std::uint8_t pending, Handler handler)
{
    Rows()[{function, pending}] = std::move(handler);
}

const Dispatch::Handler* Dispatch::Find(std::uint8_t function, std::uint8_t pending)
{
    auto it = Rows().find({function, pending});
    return it == Rows().end() ? nullptr : &it->second;
}

void Dispatch::RegisterJobEnd(std::uint8_t seqState, Handler restore)
{
    JobEnds()[seqState] = std::move(restore);
}

const Dispatch::Handler* Dispatch::FindJobEnd(std::uint8_t seqState)
{
    auto it = JobEnds().find(seqState);
    return it == JobEnds().end() ? nullptr : &it->second;
}

void Dispatch::Clear()
{
    Rows().clear();
    JobEnds().clear();
}
