/*
 * Keeps reply handlers in a map keyed by (function code, PendingReq code), held in function-local
 * statics so that the table exists whenever the first registration runs. Register keeps the first
 * handler of a pair and notes each later one for Duplicates, while Replace overwrites.
 */
#include "Dispatch.h"

#include <cstdio>
#include <map>

namespace {

using Pair = std::pair<std::uint8_t, std::uint8_t>;

std::map<Pair, Dispatch::Handler>& Rows()
{
    static std::map<Pair, Dispatch::Handler> rows;
    return rows;
}

std::vector<Pair>& Twice()
{
    static std::vector<Pair> twice;
    return twice;
}

} // namespace

// The handler is moved into its row; clang-tidy 14 does not see a move into try_emplace.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void Dispatch::Register(std::uint8_t function, std::uint8_t pending, Handler handler)
{
    if (!Rows().try_emplace({function, pending}, std::move(handler)).second) {
        std::fprintf(stderr, "kzul: a second handler of reply %02X with code %d: the first is kept\n", function,
                     pending);
        // Each extra registration is listed, so a pair registered three times appears twice.
        Twice().emplace_back(function, pending);
    }
}

void Dispatch::Replace(std::uint8_t function, std::uint8_t pending, Handler handler)
{
    Rows()[{function, pending}] = std::move(handler);
}

const Dispatch::Handler* Dispatch::Find(std::uint8_t function, std::uint8_t pending)
{
    auto it = Rows().find({function, pending});
    // Map nodes do not move, so the pointer survives later registrations; Replace overwrites the
    // handler behind it, and Clear ends it.
    return it == Rows().end() ? nullptr : &it->second;
}

bool Dispatch::Handles(std::uint8_t pending)
{
    // A linear scan, because the map is ordered by function code first.
    for (const auto& row : Rows())
        if (row.first.second == pending)
            return true;
    return false;
}

std::vector<std::pair<std::uint8_t, std::uint8_t>> Dispatch::Duplicates()
{
    return Twice();
}

void Dispatch::Clear()
{
    Rows().clear();
    Twice().clear();
}
