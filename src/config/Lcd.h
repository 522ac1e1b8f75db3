#pragma once
// The panel's LCD character codes. Names are kept in the program as text and go to the panel,
// one byte a character, in the display's own code set; the two single-byte conversions work on
// Windows-1251 codes, the text ones wrap them with that code page.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

// Display code of one Windows-1251 character; anything the display cannot show becomes '?'.
std::uint8_t CharToLcd(std::uint8_t cp1251);

// Windows-1251 character of one display code; a code the display set does not use becomes '?'.
std::uint8_t LcdToChar(std::uint8_t lcd);

// Display codes of text, cut or blank-filled to exactly width bytes. A character outside
// Windows-1251 becomes '?'.
QByteArray TextToLcd(const QString& text, int width);

// Text of a run of display codes, one character per code.
QString LcdToText(QByteArrayView codes);

// text as Windows-1251 holds it, cut or blank-filled to exactly width characters: a character
// outside the code page becomes '?'. The shape of every name the user types.
QString CodePageText(const QString& text, int width);

// The code page that names and texts go through. Without it every Cyrillic letter would become
// '?' without a word, so the program refuses to start: false, with the reason on standard error.
inline constexpr const char* CodePage = "windows-1251";
bool CodePageUsable(const char* codec = CodePage);
