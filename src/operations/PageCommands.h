#pragma once
// What the parameter pages' commands share: the read that fills a page, the write of a list's
// choice, and how they find their controls in the form (FormControl).
#include "CommandGuard.h"
#include "Data.h"
#include "FormControl.h"
#include "Jobs.h"
#include "TForm1.h"

class QComboBox;

// Writes a list's choice (value, from the list's item) to reg, the reply awaited as `awaited`;
// command is the list's handler, run again when the write has to wait for a job's reply. A
// choice that cannot be written now (a job that allows no page command, a page read or scroll
// write awaited when syncGuard is set, typed text that names no item) puts the list back to
// what it showed before. A choice made while an earlier one of the list waits to be written
// takes its place, also while a read or scroll write is awaited.
void WriteChoice(TForm1& form, QComboBox* list, TForm1::Command command, bool syncGuard, std::uint16_t reg, int value,
                 std::uint8_t awaited);

// Sets the panel clock (registers 7 to 12, one write) and the page's clock lists to the PC's clock.
void SendClockFromPc();

// Reads registers 0 .. count - 1 for a page (command is the page's handler, run again when the
// read has to wait for a job's reply); the page's controls write nothing until the reply cycle
// is over.
void ReadPageBlock(TForm1& form, TForm1::Command command, std::uint16_t count, std::uint8_t awaited);
