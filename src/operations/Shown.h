#pragma once
// What a parameter control showed last that the panel holds: the value read, echoed or written.
// A change that is not written puts the control back to it, so that the page never shows a value
// the panel does not hold, unless a choice of the control waits among the parked commands to be
// written: then the control goes back to that choice. Setting a value from the program raises no
// change event.
#include <cstdint>

class QComboBox;
class ScrollBar;

namespace Shown {

// The program sets the control to a value the panel holds.
void Set(QComboBox* list, int index);
void Set(ScrollBar* bar, int position);
// The value the control shows (the bar: the position given) is being written.
void Keep(QComboBox* list);
void Keep(ScrollBar* bar, int position);
// The value the control shows (the bar: the position given) waits to be written to reg.
void Choose(QComboBox* list, std::uint16_t reg);
void Choose(ScrollBar* bar, int position, std::uint16_t reg);
// The change is not written: back to the choice that waits, or else to the value last held.
void Restore(QComboBox* list);
void Restore(ScrollBar* bar);

} // namespace Shown
