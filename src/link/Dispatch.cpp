#include "Dispatch.h"

#include <map>
#include <utility>

namespace {
std::map<std::pair<std::uint8_t, std::uint8_t>, Dispatch::Handler>& Rows()
{
    static std::map<std::pair<std::uint8_t, std::uint8_t>, Dispatch::Handler> rows;
    return rows;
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

void Dispatch::Clear()
{
    Rows().clear();
}
