// libFuzzer target for reading the help file's bytes as text
// (decodeHelpText). For any bytes:
//
//   - it returns, without crashing, hanging or reading out of bounds;
//   - the text is never longer than the bytes (each byte gives at most one
//     UTF-16 unit; a four-byte UTF-8 sequence gives two);
//   - read as Windows-1251 (the text holds no replacement character and is
//     not the UTF-8 reading), every byte gives one character, and mapping
//     each character back gives the bytes again;
//   - read as UTF-8, every replacement character stands for a stray byte,
//     so re-encoding the text gives the bytes with each stray byte replaced:
//     the text is no longer than the bytes and holds every ASCII byte in
//     order;
//   - the Windows-1251 reading is one to one: the 256 bytes give 256
//     different characters;
//   - after a UTF-16 byte-order mark, read as UTF-16, every pair of bytes
//     gives its code unit, and the text is whole: an even number of bytes,
//     no surrogate without its other half, no private-use character.
#include "app/HelpText.h"

#include <QHash>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

// Each character of the Windows-1251 reading back to its byte.
const QHash<char16_t, char> &windows1251Bytes() {
    static const QHash<char16_t, char> bytes = [] {
        QHash<char16_t, char> map;
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);
        const QString text = fromWindows1251(all);
        check(text.size() == 256);
        for (int b = 0; b < 256; ++b)
            map.insert(text[b].unicode(), static_cast<char>(b));
        check(map.size() == 256);
        return map;
    }();
    return bytes;
}

QByteArray asAscii(const QByteArray &bytes) {
    QByteArray ascii;
    for (const char c : bytes)
        if ((static_cast<unsigned char>(c) & 0x80) == 0)
            ascii += c;
    return ascii;
}

QByteArray asAscii(const QString &text) {
    QByteArray ascii;
    for (const QChar c : text)
        if (c.unicode() < 0x80)
            ascii += static_cast<char>(c.unicode());
    return ascii;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString text = decodeHelpText(bytes);
    check(text.size() <= bytes.size());

    const QString windows1251 = fromWindows1251(bytes);
    check(windows1251.size() == bytes.size());
    QByteArray back;
    for (const QChar c : windows1251)
        back += windows1251Bytes().value(c.unicode());
    check(back == bytes);

    // After a UTF-16 byte-order mark: the Windows-1251 reading, or whole
    // UTF-16 text of the bytes' units, every surrogate paired and nothing
    // from the private-use area.
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if ((littleEndian || bytes.startsWith("\xFE\xFF")) && text != windows1251) {
        const QByteArray body = bytes.mid(2);
        check(body.size() % 2 == 0 && text.size() == body.size() / 2);
        for (qsizetype u = 0; u < text.size(); ++u) {
            const auto first = static_cast<unsigned char>(body[2 * u]);
            const auto second = static_cast<unsigned char>(body[2 * u + 1]);
            const char16_t unit = text[u].unicode();
            check(unit == char16_t(littleEndian ? second << 8 | first : first << 8 | second));
            check(unit < 0xE000 || unit > 0xF8FF);
            if (QChar::isHighSurrogate(unit))
                check(u + 1 < text.size() && QChar::isLowSurrogate(text[u + 1].unicode()));
            if (QChar::isLowSurrogate(unit))
                check(u > 0 && QChar::isHighSurrogate(text[u - 1].unicode()));
        }
        return 0;
    }
    if (text != windows1251) {
        // Read as UTF-8: the ASCII bytes (a byte-order mark aside) come
        // through in order, and nothing else becomes ASCII.
        const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
        check(asAscii(text) == asAscii(body));
    }
    return 0;
}
