#pragma once
// Request frames as a MODBUS master builds them, for the simulator tests.
#include "Frames.h"
#include "PanelSim.h"

#include <initializer_list>
#include <optional>

namespace simtest {

inline sim::Bytes Sealed(sim::Bytes frame)
{
    sim::Seal(frame);
    return frame;
}

inline sim::Bytes Request(std::uint8_t address, std::uint8_t function, std::uint16_t a, std::uint16_t b)
{
    sim::Bytes frame{address, function};
    sim::PutWord(frame, a);
    sim::PutWord(frame, b);
    return Sealed(frame);
}

inline sim::Bytes Read(std::uint16_t first, std::uint16_t count, std::uint8_t address = 247)
{
    return Request(address, 0x03, first, count);
}

inline sim::Bytes WriteOne(std::uint16_t reg, std::uint16_t value, std::uint8_t address = 247)
{
    return Request(address, 0x06, reg, value);
}

// Function 16 with the given quantity field and data bytes (the byte count is their number).
inline sim::Bytes WriteMany(std::uint16_t first, std::uint16_t quantity, const sim::Bytes& data,
                            std::uint8_t address = 247)
{
    sim::Bytes frame{address, 0x10};
    sim::PutWord(frame, first);
    sim::PutWord(frame, quantity);
    frame.push_back(static_cast<std::uint8_t>(data.size()));
    frame.insert(frame.end(), data.begin(), data.end());
    return Sealed(frame);
}

inline sim::Bytes Words(std::initializer_list<std::uint16_t> words)
{
    sim::Bytes bytes;
    for (std::uint16_t w : words)
        sim::PutWord(bytes, w);
    return bytes;
}

inline sim::Bytes Page(std::uint8_t fill)
{
    sim::Bytes page(192);
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(fill + i);
    return page;
}

// The whole reply to one request, or nothing when the panel stays silent.
inline std::optional<sim::Bytes> Ask(sim::PanelSim& panel, const sim::Bytes& request, std::int64_t nowUs = 0)
{
    const std::vector<sim::Chunk> chunks = panel.Handle(request, nowUs);
    if (chunks.empty())
        return std::nullopt;
    sim::Bytes reply;
    for (const sim::Chunk& chunk : chunks)
        reply.insert(reply.end(), chunk.bytes.begin(), chunk.bytes.end());
    return reply;
}

} // namespace simtest
