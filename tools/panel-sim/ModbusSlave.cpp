/*
 * Answers MODBUS-RTU requests addressed to the panel. Take drops short frames, bad CRCs and other
 * addresses without a reply, then dispatches on the function code to Read, WriteOne or WriteMany;
 * other codes get IllegalFunction through Refuse. Read serves four areas in turn: parameter
 * registers from ParameterMap, 192-byte windows into the configuration memory, archive records and
 * the ring's head and tail pointers. Writes pass ParameterMap's Refusal before they are stored, or
 * copy a whole page into the configuration memory, and a write of 0 to the commit register only
 * counts. CompleteFrame is static, so a splitter can size frames without a slave.
 */
#include "ModbusSlave.h"

#include <algorithm>
#include <stdexcept>

namespace sim {
namespace {

constexpr std::uint8_t kRead = 0x03;
constexpr std::uint8_t kWriteOne = 0x06;
constexpr std::uint8_t kWriteMany = 0x10;
constexpr std::uint16_t kMaxReadCount = 125;
constexpr std::uint16_t kMaxWriteCount = 123;
// 21 records of 12 bytes are 252 bytes, which fits the 255 that a one-byte count allows; 22
// records would be 264.
constexpr std::uint16_t kMaxArchiveCount = 21;      // 12 bytes each behind a one-byte byte count
constexpr std::size_t kMaxReplyBytes = 3 + 255 + 2; // head, a one-byte byte count's worth, CRC

bool IsPage(std::uint16_t reg)
{
    return reg >= ModbusSlave::kPageBase && reg <= ModbusSlave::kPageBase + ModbusSlave::kLastPageUnit;
}

// Register kPageBase + k starts k × 64 bytes in. The last unit, 201, starts at 12864, and its 192
// bytes end at 13056, which is kTransferSize, so windows overlap but never pass the transfer area.
std::size_t PageOffset(std::uint16_t reg)
{
    return 64u * static_cast<std::size_t>(reg - ModbusSlave::kPageBase);
}

std::string RegisterText(std::uint16_t first, std::uint16_t count)
{
    return "registers " + std::to_string(first) + " + " + std::to_string(count);
}

} // namespace

// archive_ is declared before params_, so the ring exists before ParameterMap keeps its reference
// to it.
ModbusSlave::ModbusSlave(std::uint8_t address, Bytes config, std::chrono::sys_seconds clockStart)
    : params_(address, clockStart, archive_), config_(std::move(config))
{
    if (config_.empty()) // a panel never configured: its memory is erased flash
        config_.assign(kConfigSize, 0xFF);
    // After an empty image has been replaced, any image must be exactly kConfigSize, because page
    // reads and writes index into it without a bounds check.
    if (config_.size() != kConfigSize)
        throw std::invalid_argument("a configuration memory image is " + std::to_string(kConfigSize) + " bytes, not "
                                    + std::to_string(config_.size()));
}

// Sizes the frame from the function code alone: codes 01 to 06 are 8 bytes, and 0F and 10 are 9
// bytes plus the byte count at offset 6, so a count of 4 gives 13. Any other code returns 0, which
// leaves the cut to a pause in the line.
std::size_t ModbusSlave::CompleteFrame(std::span<const std::uint8_t> pending)
{
    if (pending.size() < 2)
        return 0;
    std::size_t length = 0;
    const std::uint8_t function = pending[1];
    if (function >= 0x01 && function <= 0x06) // every read and single write is 8 bytes
        length = 8;
    else if ((function == 0x0F || function == kWriteMany) && pending.size() >= 7)
        length = 9u + pending[6]; // header, byte count, data, CRC
    // The result is also 0 while fewer bytes than the known length have arrived.
    return length != 0 && pending.size() >= length ? length : 0;
}

ModbusSlave::Answer ModbusSlave::Take(std::span<const std::uint8_t> request, std::int64_t nowUs)
{
    // Fewer than 4 bytes cannot hold an address, a function and a CRC. Like a bad CRC or another
    // address, this gets no reply, only a note.
    if (request.size() < 4)
        return {{}, "refused: " + std::to_string(request.size()) + "-byte frame is too short"};
    if (!CrcMatches(request))
        return {{}, "refused: bad CRC"};
    // The address is checked after the CRC, so a corrupted address byte is reported as a bad CRC,
    // not as a frame for another panel.
    if (request[0] != params_.Address())
        return {{}, "ignored: frame for address " + std::to_string(request[0])};
    switch (request[1]) {
    case kRead: return Read(request, nowUs);
    case kWriteOne: return WriteOne(request, nowUs);
    case kWriteMany: return WriteMany(request, nowUs);
    default:
        return Refuse(request, Exception::IllegalFunction, "function " + std::to_string(request[1]) + " not served");
    }
}

// The exception reply reuses request[0] and request[1], which relies on the size check that Take
// makes before any handler runs.
ModbusSlave::Answer ModbusSlave::Refuse(std::span<const std::uint8_t> request, Exception code,
                                        const std::string& why) const
{
    return {ExceptionReply(request[0], request[1], code), "refused: " + why};
}

ModbusSlave::Answer ModbusSlave::Read(std::span<const std::uint8_t> request, std::int64_t nowUs) const
{
    if (request.size() != 8)
        return Refuse(request, Exception::IllegalValue, "read request of " + std::to_string(request.size()) + " bytes");
    const std::uint16_t first = Word(request, 2);
    const std::uint16_t count = Word(request, 4);
    if (count == 0 || count > kMaxReadCount)
        return Refuse(request, Exception::IllegalValue, "read of " + std::to_string(count) + " registers");

    // The byte count at index 2 starts as 0 and is set once all the data has been appended.
    Bytes reply{request[0], kRead, 0};
    reply.reserve(kMaxReplyBytes);
    // A parameter read must lie entirely within registers 0..31; a range that runs past 31 is not
    // served here.
    if (first + count <= ParameterMap::kCount) {
        for (int reg = first; reg < first + count; ++reg)
            PutWord(reply, params_.Read(reg, nowUs));
    } else if (IsPage(first) && count <= kPageBytes / 2) {
        const auto from = config_.begin() + static_cast<std::ptrdiff_t>(PageOffset(first));
        reply.insert(reply.end(), from, from + 2 * count);
    } else if (first >= ArchiveRing::kFirst && first <= ArchiveRing::kLast) {
        if (count > kMaxArchiveCount)
            return Refuse(request, Exception::IllegalValue, "archive read of " + std::to_string(count) + " records");
        // A read that runs past the ring's end stops at its last record; the reader goes on from
        // the first address.
        const int n = std::min<int>(count, ArchiveRing::kLast - first + 1);
        for (int i = 0; i < n; ++i) {
            const ArchiveRecord& record = archive_.At(static_cast<std::uint16_t>(first + i));
            reply.insert(reply.end(), record.begin(), record.end());
        }
    } else if ((first == ArchiveRing::kHeadRegister && count <= 2)
               || (first == ArchiveRing::kTailRegister && count == 1)) {
        if (first == ArchiveRing::kHeadRegister)
            PutWord(reply, archive_.Head());
        if (first + count > ArchiveRing::kHeadRegister + 1)
            PutWord(reply, archive_.Tail());
    } else {
        return Refuse(request, Exception::IllegalAddress, RegisterText(first, count) + " not readable");
    }
    // The byte count covers everything after the address, function and count bytes. A 3-register
    // parameter read has 6 data bytes, so reply[2] is 6 and the sealed reply is 11 bytes.
    reply[2] = static_cast<std::uint8_t>(reply.size() - 3);
    Seal(reply);
    return {reply, {}};
}

ModbusSlave::Answer ModbusSlave::WriteOne(std::span<const std::uint8_t> request, std::int64_t nowUs)
{
    if (request.size() != 8)
        return Refuse(request, Exception::IllegalValue,
                      "write request of " + std::to_string(request.size()) + " bytes");
    const std::uint16_t reg = Word(request, 2);
    const std::uint16_t value = Word(request, 4);
    // A successful single write answers with the request unchanged, CRC included.
    const Bytes echo(request.begin(), request.end());
    // The commit register is tested before the range check because 0xFFFF lies far past the 32
    // parameter registers. Committing only increments commits_.
    if (reg == kCommitRegister) {
        if (value != 0)
            return Refuse(request, Exception::IllegalValue, "closing command with value " + std::to_string(value));
        ++commits_;
        return {echo, "configuration closed"};
    }
    if (reg >= ParameterMap::kCount)
        return Refuse(request, Exception::IllegalAddress, "register " + std::to_string(reg) + " not writable");
    // Refusal gives IllegalAddress for a read-only register and IllegalValue for a value out of
    // range, such as 24 written to the hour register 7.
    if (const auto refusal = ParameterMap::Refusal(reg, value))
        return Refuse(request, *refusal, "register " + std::to_string(reg) + " := " + std::to_string(value));
    params_.Write(reg, std::span(&value, 1), nowUs);
    return {echo, {}};
}

ModbusSlave::Answer ModbusSlave::WriteMany(std::span<const std::uint8_t> request, std::int64_t nowUs)
{
    // The frame must be exactly header, byte count, data and CRC. The size < 9 test comes first,
    // so that request[6] is within the frame.
    if (request.size() < 9 || request.size() != 9u + request[6])
        return Refuse(request, Exception::IllegalValue,
                      "write request of " + std::to_string(request.size()) + " bytes");
    const std::uint16_t first = Word(request, 2);
    const std::uint16_t count = Word(request, 4);
    const std::uint8_t byteCount = request[6];
    const auto data = request.subspan(7, byteCount);

    if (IsPage(first)) {
        // A page goes with the quantity field 1, whatever number of registers its bytes fill.
        if (count != 1 || byteCount != kPageBytes)
            return Refuse(request, Exception::IllegalValue,
                          "page write with quantity " + std::to_string(count) + ", " + std::to_string(byteCount)
                              + " bytes");
        // The 192 bytes replace the page's window. The last unit's window ends at kTransferSize,
        // so the copy stays inside the memory.
        std::copy(data.begin(), data.end(), config_.begin() + static_cast<std::ptrdiff_t>(PageOffset(first)));
    } else {
        // Every register takes two bytes: a count of 3 needs a byte count of 6, and the maximum of
        // 123 registers needs 246.
        if (count == 0 || count > kMaxWriteCount || byteCount != 2 * count)
            return Refuse(request, Exception::IllegalValue,
                          "write of " + std::to_string(count) + " registers in " + std::to_string(byteCount)
                              + " bytes");
        if (first + count > ParameterMap::kCount)
            return Refuse(request, Exception::IllegalAddress, RegisterText(first, count) + " not writable");
        std::vector<std::uint16_t> values;
        for (std::size_t i = 0; i < count; ++i)
            values.push_back(Word(data, 2 * i));
        // All values are checked before any is stored, so a refused write leaves every register as
        // it was.
        for (std::size_t i = 0; i < count; ++i) {
            const int reg = first + static_cast<int>(i);
            if (const auto refusal = ParameterMap::Refusal(reg, values[i]))
                return Refuse(request, *refusal,
                              "register " + std::to_string(reg) + " := " + std::to_string(values[i]));
        }
        params_.Write(first, values, nowUs);
    }
    // The reply is the request's address, function, start and quantity, sealed with a new CRC.
    Bytes reply(request.begin(), request.begin() + 6);
    Seal(reply);
    return {reply, {}};
}

} // namespace sim
