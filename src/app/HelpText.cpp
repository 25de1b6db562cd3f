#include "app/HelpText.h"

#include <array>
#include <optional>
#include <utility>

namespace {

// Windows-1251 bytes 0x80 to 0xBF; 0xC0 to 0xFF are А to я in order, and
// 0x00 to 0x7F are ASCII. The one byte the code page leaves unassigned,
// 0x98, becomes U+0098, as Windows itself reads it. Qt would decode this
// through ICU, whose converter tables take about a megabyte of memory for
// a file of a few hundred bytes.
constexpr std::array<char16_t, 64> cp1251Upper{{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, //
}};

} // namespace

QString fromWindows1251(const QByteArray &data) {
    QString text(data.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : data) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            *out++ = QChar(byte);
        else if (byte < 0xC0)
            *out++ = QChar(cp1251Upper[byte - 0x80]);
        else
            *out++ = QChar(char16_t(0x0410 + (byte - 0xC0)));
    }
    return text;
}

namespace {

// The length of the valid UTF-8 sequence of two or more bytes that starts at
// `i`, or 0 if none does (an ASCII byte, or a byte of no valid sequence).
// Overlong forms, surrogates and code points past U+10FFFF are not valid.
qsizetype utf8SequenceAt(const QByteArray &data, qsizetype i) {
    const auto byte = [&data](qsizetype k) {
        return static_cast<unsigned char>(data[k]);
    };
    const auto continuation = [&](qsizetype k, unsigned low = 0x80, unsigned high = 0xBF) {
        return k < data.size() && byte(k) >= low && byte(k) <= high;
    };
    const unsigned lead = byte(i);
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(i + 1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(i + 1, low, high) && continuation(i + 2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(i + 1, low, high) && continuation(i + 2) && continuation(i + 3) ? 4 : 0;
    }
    return 0;
}

// The bytes read as UTF-8, each byte of no valid sequence as U+FFFD; and
// how many valid sequences of two or more bytes and stray bytes there were.
struct Utf8Reading {
    QString text;
    qsizetype sequences = 0;
    qsizetype stray = 0;
};

Utf8Reading readUtf8(const QByteArray &data) {
    Utf8Reading reading;
    reading.text.reserve(data.size());
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < data.size()) {
        if ((static_cast<unsigned char>(data[i]) & 0x80) == 0) {
            ++i;
        } else if (const qsizetype length = utf8SequenceAt(data, i); length > 0) {
            ++reading.sequences;
            i += length;
        } else {
            reading.text += QString::fromUtf8(data.constData() + runStart, i - runStart);
            reading.text += QChar::ReplacementCharacter;
            ++reading.stray;
            runStart = ++i;
        }
    }
    reading.text += QString::fromUtf8(data.constData() + runStart, data.size() - runStart);
    return reading;
}

// The bytes after a UTF-16 byte-order mark, two to a code unit in the order
// it gave, where they are whole UTF-16 text: an even number of bytes, each
// surrogate with its other half, and no private-use character (U+E000 to
// U+F8FF; the planes of private use past U+FFFF are left alone, as
// Windows-1251 cannot reach them). Else a null string.
std::optional<QString> readUtf16(const QByteArray &data, bool bigEndian) {
    if (data.size() % 2 != 0)
        return std::nullopt;
    const auto unitAt = [&data, bigEndian](qsizetype k) {
        const auto first = static_cast<unsigned char>(data[2 * k]);
        const auto second = static_cast<unsigned char>(data[2 * k + 1]);
        return bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first);
    };
    const qsizetype units = data.size() / 2;
    QString text;
    text.reserve(units);
    for (qsizetype u = 0; u < units; ++u) {
        const char16_t unit = unitAt(u);
        if ((unit >= 0xE000 && unit <= 0xF8FF) || QChar::isLowSurrogate(unit))
            return std::nullopt;
        text += QChar(unit);
        if (QChar::isHighSurrogate(unit)) {
            if (u + 1 == units || !QChar::isLowSurrogate(unitAt(u + 1)))
                return std::nullopt;
            text += QChar(unitAt(++u));
        }
    }
    return text;
}

} // namespace

QString decodeHelpText(const QByteArray &data) {
    // The byte-order mark says UTF-8 whatever follows; it is not text.
    static constexpr char Bom[] = "\xEF\xBB\xBF";
    if (data.startsWith(Bom))
        return readUtf8(data.mid(3)).text;
    // Notepad's "Unicode" is UTF-16, little-endian, after a byte-order mark.
    // The two marks are also "яю" and "юя" in Windows-1251, so a file that
    // starts so is UTF-16 only where what follows is whole UTF-16 text:
    // Russian read that way pairs its letters into surrogates without their
    // other halves and into the private-use area.
    if (const bool little = data.startsWith("\xFF\xFE"); little || data.startsWith("\xFE\xFF")) {
        if (std::optional<QString> text = readUtf16(data.mid(2), !little))
            return std::move(*text);
    }
    Utf8Reading utf8 = readUtf8(data);
    if (utf8.stray == 0 || (utf8.sequences > 0 && utf8.stray * 8 <= utf8.sequences))
        return std::move(utf8.text);
    return fromWindows1251(data);
}
