/*
 * Turns the program's arguments into a CommandLine. --help and --boot are bare flags. Every other
 * option takes a value, either after '=' or as the next argument, and is looked up in a table.
 * Each table entry parses the text straight into its field of the CommandLine or of its SimOptions
 * and FaultOptions. The first unknown option, missing value or refused value ends parsing with a
 * message in *error. The help text describes the options and the simulated panel to the user.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>

const char* const kHelpText = R"(Usage: panel-sim [options]

Plays a KRINT-ZUL fire-alarm panel on a pseudo-terminal, as the MODBUS-RTU slave of a PC
program. Prints the terminal's path (/dev/pts/N) as the first line of its output, then serves
until SIGINT or SIGTERM, and exits with 0.

Options:
  --address N      bus address, 1..247 (default 247)
  --baud N         pace replies as a line at N baud would, 10 bits a byte (default: no pacing)
  --config FILE    configuration memory to start from: a 45952-byte image file
                   (default: blank memory, all 0xFF, as a panel never configured)
  --dump FILE      write the configuration memory (45952 bytes) to FILE on exit
  --dump-firmware FILE
                   write what the boot loader holds to FILE on exit: the flash (61440
                   bytes), then the EEPROM (2048 bytes); bytes never written are 0xFF
  --archive N      records in the event archive at start (default 0; more than 1500 wrap)
  --event-rate R   new archive records a second, for the monitor (default 0)
  --boot           start in the boot loader instead of the panel program
  --seed N         seed of the fault draws (default 1): the same seed, the same faults
  --drop P         probability of sending no reply
  --bad-crc P      probability of a reply whose CRC is wrong (its last byte flipped)
  --truncate P     probability of a reply cut short
  --delay P        probability of a reply sent late, past the PC's time-out
  --delay-ms MS    how late a delayed reply is (default 4000)
  --drop-replies LIST
                   drop these replies, by number (the first reply is 1), e.g. 5,124-129;
                   besides the drawn faults
  --exception P    probability of exception 04 (device failure) in place of a MODBUS reply
  --foreign P      probability of a MODBUS reply sent from another bus address (the next one,
                   247 then 1) with a good CRC, as another device on the bus would answer
  --duplicate P    probability of a MODBUS reply sent twice: its copy follows it at once or,
                   one time in two, goes out just ahead of the panel's next reply, as a
                   buffering gateway repeats a frame; either way the PC gets two answers in
                   one reply's time
  --tail HEX       bytes that follow every reply sent (hex, 1 to 16 bytes: 00, f8, 0000),
                   as an RS-485 converter gives a stray byte or three when the line turns
                   round; also behind each copy of a reply sent twice; besides the drawn faults
  --late-answers LIST
                   ahead of these replies, by number (as --drop-replies), the reply sent
                   before goes out again, as a late answer (none ahead of the first), and
                   the reply is split right after its address byte, its rest following one
                   converter latency later (--packets, else 16 ms)
  --packets MS     hand the bytes to the PC as a USB serial converter does: in packets of
                   up to 62 bytes, each when it is full or when the latency timer of MS ms
                   (1 to 255) runs out; with it, every other copy that --duplicate sends
                   ahead of a reply splits that reply right after its address byte
  --log FILE       frame log: one line per frame in hex with the time, "in" for a request,
                   "out" for a reply, "--" for what was refused, ignored or faulted
  --help           this text

How the panel behaves:
  Function 03 reads: registers 0..31 (0 is the panel type, 11; 6 the archive record count;
    7..12 the clock: hour, minute, second, day, month, year - 2000, running from the host's
    time at start); configuration pages 0x0F00 + k (k = 0..201, 64-byte units), up to 96
    registers = 192 bytes from byte 64k; archive registers 8192..9691, one 12-byte record each,
    up to 21 a read (a read that runs past 9691 stops there); 9692 head (newest record) and
    9693 tail (oldest record).
  Function 06 writes one of registers 1, 2, 7..20, 23..31 with a value the panel can use, and
    echoes it: address 1..247 (the echo goes out from the old address, later replies from
    the new one), speeds 1..8 (stored; the simulator answers at any speed), clock fields in
    their ranges (a date that does not exist rolls over: 31 February becomes March), output
    logic 0..2 / 0..1, contrast 0xA901..0xA9FF, clock trim 0x707B..0x7083, sound blocking
    0..255, extra time-out 0..4800, sound off 0xFFFF, light off 3, relays 0..8 or 255.
    0 to register 0xFFFF closes a configuration write.
  Function 16 writes registers 0..31 by the same rules, all or none (the clock: 7..12), and
    configuration pages: register 0x0F00 + k, quantity field 1, byte count 192.
  Refusals: an unknown function gets exception 01; a register outside these ranges or a
    read-only register exception 02; a bad count, length or value exception 03. A frame with
    a bad CRC or for another address gets no reply, as on a real bus.
  Archive: a ring of 1500 records. Empty, both pointers stand at 8192 and the count is 0; the
    first record goes to 8192, each later one after the head; when full, the oldest gives way.
  Boot loader (--boot): takes flash frames (515 bytes: 512 data, block 0..119, CRC), EEPROM
    frames (19 bytes: 16 data, block 0..127, CRC) and the end frame (00 00 00 00 00 00 00 1B),
    each answered with 07 A5; a bad frame gets no answer (the boot loader has none). After the
    end frame the panel program runs again.
  Framing: a request ends when its shape says so (8 bytes for functions 1..6, 9 + byte count
    for 15 and 16; the boot frames in the order a download sends them); other bytes end at a
    pause of 20 ms (or 3.5 characters at --baud, when longer).
  A reply that falls due while no program has the terminal open is lost, as on a real line.
)";

namespace {

template <typename T>
bool ParseNumber(const std::string& text, T low, T high, T* out)
{
    // Accepts only text that std::from_chars reads to its end and that lies in low..high, so
    // "12x", " 12", "+5" and "" all fail. On failure *out keeps its old value. T is deduced from
    // the bounds, so both bounds must have the same type.
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // A negative number parsed into a signed T fails through the low bound, and a number too large
    // for T fails through ec.
    if (ec != std::errc() || ptr != end || value < low || value > high)
        return false;
    *out = value;
    return true;
}

// "5,124-129": reply numbers and spans of them, each from 1 and in order within a span.
bool ParseSpans(const std::string& text, std::vector<sim::FaultOptions::Span>* out)
{
    std::vector<sim::FaultOptions::Span> spans;
    std::size_t from = 0;
    // The loop runs while from is at most the size, so the item after the last comma is still
    // parsed. An empty text or a trailing comma therefore yields an empty item, which fails.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string item = text.substr(from, comma - from);
        const std::size_t dash = item.find('-');
        sim::FaultOptions::Span span{};
        // The part before '-' (the whole item when there is no dash) is the first number, and it
        // must be at least 1.
        if (!ParseNumber(item.substr(0, dash), 1L, LONG_MAX, &span.first))
            return false;
        span.last = span.first;
        // The second number must be at least the first, so "9-3" and "5-" fail, while "124-129"
        // gives {124, 129} and "5" gives {5, 5}.
        if (dash != std::string::npos && !ParseNumber(item.substr(dash + 1), span.first, LONG_MAX, &span.last))
            return false;
        spans.push_back(span);
        // After the last item, comma equals the size, so from moves past it and the loop ends.
        from = comma + 1;
    }
    *out = std::move(spans);
    return true;
}

// "00", "f8", "00ff": 1 to 16 bytes in hex, two digits each.
bool ParseHexBytes(const std::string& text, sim::Bytes* out)
{
    constexpr std::size_t kMaxBytes = 16;
    // Two hex digits per byte and at most 16 bytes: "f8" gives one byte, "000" fails for its odd
    // length, and 34 characters fail for their size.
    if (text.empty() || text.size() % 2 != 0 || text.size() > 2 * kMaxBytes)
        return false;
    sim::Bytes bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        std::uint8_t byte = 0;
        const char* end = text.data() + i + 2;
        // Each pair is read in base 16 and must be consumed whole, so "0x" and "g1" fail.
        // from_chars takes both upper- and lower-case digits.
        const auto [ptr, ec] = std::from_chars(text.data() + i, end, byte, 16);
        if (ec != std::errc() || ptr != end)
            return false;
        bytes.push_back(byte);
    }
    *out = std::move(bytes);
    return true;
}

bool ParseProbability(const std::string& text, double* out)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // On "" strtod returns 0 with end at the start, which would look like a full parse, hence the
    // empty check. Trailing text fails through *end. The negated range test also rejects NaN,
    // because every comparison with NaN is false. strtod skips leading white space, so " 0.5"
    // passes.
    if (text.empty() || *end != '\0' || !(value >= 0 && value <= 1))
        return false;
    *out = value;
    return true;
}

} // namespace

std::optional<CommandLine> ParseCommandLine(int argc, const char* const* argv, std::string* error)
{
    CommandLine line;
    sim::SimOptions& o = line.sim;
    sim::FaultOptions& f = o.faults;
    // probability(&f.drop) yields a parser that writes straight into that field. text(&s) likewise
    // stores the string and refuses an empty one; the empty string is stored first, but parsing
    // stops anyway.
    auto probability = [](double* p) { return [p](const std::string& v) { return ParseProbability(v, p); }; };
    auto text = [](std::string* s) {
        return [s](const std::string& v) {
            *s = v;
            return !v.empty();
        };
    };
    // Parsed into an int because ParseNumber deduces its type from the int bounds 1 and 247. It
    // starts from the SimOptions default, so leaving out --address keeps that default.
    int address = o.address;
    // Option names map to parsers that return false on a bad value; each capture by reference
    // points into line, which outlives the table.
    const std::map<std::string, std::function<bool(const std::string&)>> valued = {
        {"--address", [&](const std::string& v) { return ParseNumber(v, 1, 247, &address); }},
        {"--baud", [&](const std::string& v) { return ParseNumber(v, 1, 10'000'000, &line.baud); }},
        {"--config", text(&line.configFile)},
        {"--dump", text(&line.dumpFile)},
        {"--dump-firmware", text(&line.firmwareDumpFile)},
        {"--drop-replies", [&](const std::string& v) { return ParseSpans(v, &f.dropReplies); }},
        {"--log", text(&line.logFile)},
        {"--archive", [&](const std::string& v) { return ParseNumber(v, 0, 1'000'000, &o.archiveRecords); }},
        {"--event-rate",
         [&](const std::string& v) {
             // Parsed like a probability but with the range 0..1000. NaN and trailing text fail as
             // in ParseProbability. o.eventRate is written even when the value is then refused,
             // but the whole parse fails in that case.
             char* end = nullptr;
             o.eventRate = std::strtod(v.c_str(), &end);
             return !v.empty() && *end == '\0' && o.eventRate >= 0 && o.eventRate <= 1000;
         }},
        {"--seed", [&](const std::string& v) { return ParseNumber<std::uint32_t>(v, 0, UINT32_MAX, &f.seed); }},
        {"--drop", probability(&f.drop)},
        {"--bad-crc", probability(&f.badCrc)},
        {"--truncate", probability(&f.truncate)},
        {"--delay", probability(&f.delay)},
        {"--exception", probability(&f.exception)},
        {"--foreign", probability(&f.foreign)},
        {"--duplicate", probability(&f.duplicate)},
        {"--tail", [&](const std::string& v) { return ParseHexBytes(v, &f.tail); }},
        {"--late-answers", [&](const std::string& v) { return ParseSpans(v, &f.lateAnswers); }},
        {"--packets", [&](const std::string& v) { return ParseNumber(v, 1, 255, &f.packetMs); }},
        {"--delay-ms", [&](const std::string& v) { return ParseNumber(v, 0, 600'000, &f.delayMs); }},
    };

    // --help does not stop the loop: later arguments are still checked, and a bad one still yields
    // an error.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help") {
            line.help = true;
            continue;
        }
        if (arg == "--boot") {
            o.boot = true;
            continue;
        }
        std::string value;
        bool hasValue = false;
        // Only the first '=' splits, so "--log=a=b" names the file "a=b", and "--config=" gives an
        // empty value that the parser refuses. A flag written with '=', such as "--boot=1",
        // reaches the table as "--boot" and is reported as unknown.
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        const auto option = valued.find(arg);
        // A positional argument such as "foo" also lands here and is reported as an unknown
        // option.
        if (option == valued.end()) {
            *error = "unknown option " + arg;
            return std::nullopt;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken as the value whatever it looks like, so "--log --help"
            // names a log file "--help" and does not ask for help.
            value = argv[++i];
        }
        if (!option->second(value)) {
            *error = "bad value for " + arg + ": " + value;
            return std::nullopt;
        }
    }
    // The parsed range 1..247 fits in the byte.
    o.address = static_cast<std::uint8_t>(address);
    return line;
}
