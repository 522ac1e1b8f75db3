#include "Lcd.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <cstdio>

namespace {

constexpr std::uint8_t Unknown = '?';

constexpr char Substitute = 0x1A; // the encoder's stand-in for a character it cannot encode

// One byte per character (a character of two UTF-16 units included); a character outside the
// code page becomes '?'.
QByteArray ToCp1251(const QString& text)
{
    QStringEncoder encoder(CodePage);
    QByteArray bytes;
    for (const uint code : text.toUcs4()) {
        const auto c = static_cast<char32_t>(code);
        const QByteArray one = encoder.encode(QString::fromUcs4(&c, 1));
        encoder.resetState();
        const bool held = one.size() == 1 && (one[0] != Substitute || c == U'\x1A');
        bytes += held ? one[0] : static_cast<char>(Unknown);
    }
    return bytes;
}

struct LcdTables {
    std::array<std::uint8_t, 256> toLcd;
    std::array<std::uint8_t, 256> toChar;
};

// Both directions share one description: the codes the two sets have in common, the Cyrillic
// letters the display has glyphs for (in display-code order), the double quote, and the
// letters drawn with their Latin look-alikes (one way only: those read back as Latin).
LcdTables BuildTables()
{
    LcdTables t{};
    t.toLcd.fill(Unknown);
    t.toChar.fill(Unknown);

    const std::pair<int, int> sharedRanges[] = {{32, 33}, {35, 38}, {40, 90}, {94, 95}, {97, 122}};
    for (const auto& [from, to] : sharedRanges)
        for (int c = from; c <= to; ++c)
            t.toLcd[c] = t.toChar[c] = static_cast<std::uint8_t>(c);

    const auto both = [&t](std::uint8_t cp, std::uint8_t lcd) {
        t.toLcd[cp] = lcd;
        t.toChar[lcd] = cp;
    };
    both('"', 203);

    const std::pair<const char*, int> glyphRuns[] = {
        {"БГЁЖЗИЙЛПУФЧШЪЫЭЮЯ", 160},
        {"бвгёжзийклмнптчшъыьэюя", 178},
        {"ДЦЩдфцщ", 224},
    };
    for (const auto& [letters, first] : glyphRuns) {
        const QByteArray cp = ToCp1251(QString::fromUtf8(letters));
        for (qsizetype i = 0; i < cp.size(); ++i)
            both(static_cast<std::uint8_t>(cp[i]), static_cast<std::uint8_t>(first + i));
    }

    const QByteArray cyrillic = ToCp1251(QString::fromUtf8("АВЕКМНОРСТХЬаеорсух"));
    const QByteArray latin("ABEKMHOPCTXbaeopcyx");
    for (qsizetype i = 0; i < cyrillic.size(); ++i)
        t.toLcd[static_cast<std::uint8_t>(cyrillic[i])] = static_cast<std::uint8_t>(latin[i]);
    return t;
}

const LcdTables& Tables()
{
    static const LcdTables tables = BuildTables();
    return tables;
}

} // namespace

std::uint8_t CharToLcd(std::uint8_t cp1251)
{
    return Tables().toLcd[cp1251];
}

std::uint8_t LcdToChar(std::uint8_t lcd)
{
    return Tables().toChar[lcd];
}

QByteArray TextToLcd(const QString& text, int width)
{
    // Fit after encoding, which gives one byte per character.
    QByteArray bytes = ToCp1251(text).leftJustified(width, ' ', true);
    for (char& b : bytes)
        b = static_cast<char>(CharToLcd(static_cast<std::uint8_t>(b)));
    return bytes;
}

QString CodePageText(const QString& text, int width)
{
    QStringDecoder decoder(CodePage);
    return decoder.decode(ToCp1251(text).leftJustified(width, ' ', true));
}

QString LcdToText(QByteArrayView codes)
{
    QByteArray bytes(codes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < codes.size(); ++i)
        bytes[i] = static_cast<char>(LcdToChar(static_cast<std::uint8_t>(codes[i])));
    QStringDecoder decoder(CodePage);
    return decoder.decode(bytes);
}

bool CodePageUsable(const char* codec)
{
    if (QStringEncoder(codec).isValid() && QStringDecoder(codec).isValid())
        return true;
    std::fprintf(stderr,
                 "kzul: this Qt cannot convert text to or from the code page %s (Qt without ICU?); "
                 "names and texts would be lost, so the program does not start.\n",
                 codec);
    return false;
}
