#pragma once
// The automation region of the configuration image: for each complete rule, its activator zone
// and event and the ready-made function 06 requests (action frames) that the panel sends to the
// executor's device when the rule fires.
#include "ImageLayout.h"

#include <cstdint>
#include <span>

struct FrameWrite {
    std::uint16_t Register;
    std::uint16_t Value;
};

// The writes that carry out command on a device of nodeType, in the order they are sent; none
// for a pair that has no action.
std::span<const FrameWrite> ActionWrites(std::uint8_t nodeType, std::uint8_t command);

// Action frames the complete rows of the model need.
int FramesNeeded();

// Drops the incomplete rows from the model and writes the rest into the automation region.
// The caller has made sure that the frames fit the table (FramesNeeded).
void StoreAutoRows(Image& image);

// Writes action frame f for row i (the executor's bus address, 0x06, register, value, CRC) and
// makes it the row's one frame; returns f + 1.
std::uint8_t PutActionFrame(Image& image, std::uint16_t reg, std::uint16_t value, std::uint8_t i, std::uint8_t f);

// Rebuilds the rule table from image; the nodes and zones are already in the model. Rows whose
// activator names no zone of the model, or whose frames are not all in the frame table, are
// dropped; returns how many. The caller has made sure that the row count fits the table.
int LoadAutoRows(const Image& image);

// Image row i into model row: the activator side, and the executor side from its frames.
void DecodeActivator(const Image& image, int i, int row);
void DecodeExecutor(const Image& image, int i, int row);
