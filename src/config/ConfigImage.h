#pragma once
// The configuration image: the model (nodes and zones, group names, automation rows) packed into
// the panel's configuration memory with its CRC, and an image unpacked into the model. Panel
// pages and configuration files are outside input: a parse checks what it takes before it
// changes anything.
#include "ImageLayout.h"

#include <cstdint>
#include <functional>

enum class BuildResult : std::uint8_t {
    Built = 0,
    TooManyFrames = 254,   // the complete rows need more action frames than the table holds
    DuplicateNumber = 255, // two zones share a conditional zone number
};

struct ParseResult {
    enum class Verdict : std::uint8_t {
        Taken,
        Blank,        // every byte of the configuration is 0xFF: nothing was ever written
        TooManyNodes, // more nodes than the node table holds
        TooManyRows,  // more automation rows than the rule table holds
    };
    Verdict verdict = Verdict::Taken;
    int count = 0;       // the number of nodes or rows that did not fit
    int droppedRows = 0; // taken: automation rows left out, naming no zone or frames outside the table
};

// What the КОНФИГ.-1 page lends the image code. Until the page sets them nothing is redrawn.
struct NodePageHooks {
    // Before a parse replaces the model: an open editor commits into the record it was opened
    // on, not into whatever the new model holds at that place.
    std::function<void()> CloseEditors;
    std::function<void()> HideGroupGrid;
    std::function<void()> ShowNodesGrid; // the node grid and the zones of the selected node
};
inline NodePageHooks NodePage;

// Packs the model into Data::ConfigImage. The image is replaced only when the build succeeds;
// a refused build changes neither the image nor the model. A successful one drops the
// incomplete automation rows from the model.
BuildResult BuildConfigImage();

// Whether image can be unpacked into the model (Taken), or why not; the model is not touched.
ParseResult CheckConfigImage(const Image& image);
// Unpacks image into the model and redraws the configuration pages. A refused image leaves the
// model as it was.
ParseResult ParseConfigImage(const Image& image);

// CRC over the configuration bytes, and whether the image's stored CRC matches it.
std::uint16_t ImageCrc(const Image& image);
bool ImageCrcMatches(const Image& image);
