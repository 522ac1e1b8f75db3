#pragma once
// Code-to-text tables: what the program shows for the panel's event, state, zone-type and
// command codes. Every code has a text.
#include <QString>

#include <cstdint>

QString EventText(std::uint8_t code);    // exactly 17 characters
QString StateText(std::uint8_t code);    // exactly 17 characters
QString TriggerText(std::uint8_t code);  // exactly 19 characters: two blanks and a state text
QString CommandText(std::uint8_t code);  // two blanks and the text
QString ZoneTypeText(std::uint8_t code); // two blanks and the text
