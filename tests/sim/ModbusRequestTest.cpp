// Every kind of request the panel takes or refuses, and the shape of its answer.
#include "Requests.h"

#include <gtest/gtest.h>

using namespace simtest;

namespace {

// Marks a request that gets no reply at all; replyLength 0 is different and means an exception
// reply, whose length is not checked.
constexpr int kSilent = -1;

// One request, and the length or exception code of the answer the panel should give.
struct Case {
    const char* name;
    sim::Bytes request;
    int replyLength;        // kSilent: no reply
    std::uint8_t exception; // 0: a normal reply
};

// Flipping one bit after the address and function leaves the CRC wrong, so the panel must stay
// silent; the frame needs at least four bytes.
sim::Bytes Garbled(sim::Bytes frame)
{
    frame[3] ^= 0x01;
    return frame;
}

// Six clock registers, read as hour, minute, second, day, month and year, so Clock(12) is 12:30:00
// on day 15, month 6, year 25.
sim::Bytes Clock(std::uint16_t hour)
{
    return Words({hour, 30, 0, 15, 6, 25});
}

// Read replies are 5 bytes plus the data: Read(0, 24) gives 3 + 48 + 2 = 53 and a 96-register page
// gives 5 + 192 = 197. Archive registers count 12-byte records: one record gives 17, twenty give
// 245, and 22 records would need 264 data bytes, more than the single byte count can hold. Write
// replies are 8 bytes.
const Case kCases[] = {
    {"parameter block", Read(0, 24), 53, 0},
    {"parameters and relays", Read(0, 32), 69, 0},
    {"one past the map", Read(0, 33), 0, 2},
    {"no registers", Read(0, 0), 0, 3},
    {"more registers than a frame holds", Read(8192, 126), 0, 3},
    {"first page", Read(0x0F00, 96), 197, 0},
    {"last page", Read(0x0F00 + 201, 96), 197, 0},
    {"part of a page", Read(0x0F03, 10), 25, 0},
    {"page read past the transfer area", Read(0x0F00 + 202, 96), 0, 2},
    {"page longer than 192 bytes", Read(0x0F00, 97), 0, 2},
    {"one archive record", Read(8192, 1), 17, 0},
    {"archive block", Read(8192, 20), 245, 0},
    {"archive block cut at the ring's end", Read(9690, 20), 5 + 2 * 12, 0},
    {"archive block too long for its byte count", Read(8192, 22), 0, 3},
    {"head and tail", Read(9692, 2), 9, 0},
    {"tail alone", Read(9693, 1), 7, 0},
    {"past the tail", Read(9693, 2), 0, 2},
    {"unmapped register", Read(100, 1), 0, 2},
    {"contrast", WriteOne(17, 0xA950), 8, 0},
    {"contrast without its mark", WriteOne(17, 0x0050), 0, 3},
    {"panel type is read-only", WriteOne(0, 11), 0, 2},
    {"record count is read-only", WriteOne(6, 0), 0, 2},
    {"address 0", WriteOne(1, 0), 0, 3},
    {"relay off", WriteOne(26, 255), 8, 0},
    {"relay function 9", WriteOne(31, 9), 0, 3},
    {"sound off", WriteOne(24, 0xFFFF), 8, 0},
    {"sound off with another value", WriteOne(24, 1), 0, 3},
    {"light off", WriteOne(25, 3), 8, 0},
    {"extra time-out at its limit", WriteOne(23, 4800), 8, 0},
    {"extra time-out past it", WriteOne(23, 4801), 0, 3},
    {"trim -4", WriteOne(18, 0x707B), 8, 0},
    {"trim -5", WriteOne(18, 0x707A), 0, 3},
    {"hour 24", WriteOne(7, 24), 0, 3},
    {"closing command", WriteOne(0xFFFF, 0), 8, 0},
    {"closing command with a value", WriteOne(0xFFFF, 1), 0, 3},
    {"write outside the map", WriteOne(32, 0), 0, 2},
    {"clock", WriteMany(7, 6, Clock(12)), 8, 0},
    {"clock with hour 24", WriteMany(7, 6, Clock(24)), 0, 3},
    {"write past the map", WriteMany(30, 3, Words({0, 0, 0})), 0, 2},
    {"quantity and byte count disagree", WriteMany(7, 5, Clock(12)), 0, 3},
    {"page", WriteMany(0x0F00 + 3, 1, Page(1)), 8, 0},
    {"page with quantity 96", WriteMany(0x0F00, 96, Page(1)), 0, 3},
    {"page of 190 bytes", WriteMany(0x0F00, 1, sim::Bytes(190)), 0, 3},
    {"page write past the transfer area", WriteMany(0x0F00 + 202, 1, Page(1)), 0, 3}, // 192 bytes for 1 register
    {"read input registers", Request(247, 0x04, 0, 1), 0, 1},
    {"unknown function", Sealed({247, 0x2B, 0x0E}), 0, 1},
    {"read of 9 bytes", Sealed({247, 0x03, 0, 0, 0, 1, 0}), 0, 3},
    {"write of 7 bytes", Sealed({247, 0x06, 0, 17, 0xA9}), 0, 3},
    {"function 16 shorter than its byte count", Sealed({247, 0x10, 0, 7, 0, 1, 2, 0}), 0, 3},
    {"bad CRC", Garbled(Read(0, 24)), kSilent, 0},
    {"another address", Read(0, 24, 5), kSilent, 0},
    {"broadcast", WriteOne(17, 0xA950, 0), kSilent, 0},
    {"three bytes", {247, 0x03, 0x00}, kSilent, 0},
    {"nothing", {}, kSilent, 0},
};

// Each row of kCases runs as its own test against a fresh panel.
class RequestTable : public testing::TestWithParam<Case> {};

TEST_P(RequestTable, AnswersAsThePanelWould)
{
    sim::PanelSim panel(sim::SimOptions{});
    const Case& c = GetParam();
    // Ask yields no value when the panel stays silent.
    const std::optional<sim::Bytes> reply = Ask(panel, c.request);
    if (c.replyLength == kSilent) {
        EXPECT_FALSE(reply);
        return;
    }
    ASSERT_TRUE(reply);
    EXPECT_TRUE(sim::CrcMatches(*reply));
    EXPECT_EQ((*reply)[0], c.request[0]);
    // Every exception row is addressed to 247, so the expected exception reply is built with that
    // address and the request's function code.
    if (c.exception != 0) {
        EXPECT_EQ(*reply, sim::ExceptionReply(247, c.request[1], static_cast<sim::Exception>(c.exception)));
        return;
    }
    ASSERT_EQ(reply->size(), static_cast<std::size_t>(c.replyLength));
    EXPECT_EQ((*reply)[1], c.request[1]);
    switch (c.request[1]) {
    // The byte count excludes the address, function, count byte and two CRC bytes, hence size
    // minus 5.
    case 0x03: EXPECT_EQ((*reply)[2], reply->size() - 5) << "byte count"; break;
    case 0x06: EXPECT_EQ(*reply, c.request) << "echo"; break;
    // Function 16 answers with the request's first six bytes, meaning address, function, start and
    // quantity, sealed again.
    default: EXPECT_EQ(*reply, Sealed(sim::Bytes(c.request.begin(), c.request.begin() + 6))) << "function 16 reply";
    }
}

// Test names may hold only letters, digits and underscores, so "page longer than 192 bytes"
// becomes page_longer_than_192_bytes.
INSTANTIATE_TEST_SUITE_P(Requests, RequestTable, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    // The cast to unsigned char keeps isalnum away from negative char values, which it does not
    // accept.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

} // namespace
