#pragma once

#include "forms/Look.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <span>

namespace forms {

// Style flags of a classic font description ("11 px MS Sans Serif bold").
enum FontStyle : unsigned { Regular = 0, Bold = 1u << 0, Italic = 1u << 1, Underline = 1u << 2 };

// The windows are described with classic Windows faces at pixel heights.
// These faces do not exist on Linux; installFontSubstitutions() maps each
// family name to an installed face with Cyrillic letters and close widths,
// so the window code keeps the classic names. Must run before any widget is
// created.
void installFontSubstitutions();

// The installed faces a classic family (Look.h) is drawn with, the best
// first: the substitutions installFontSubstitutions() gives Qt. Empty for
// any other family. The pictures name these faces themselves rather than
// the classic family, so that they are drawn alike whether the
// substitutions are installed or not (a test of the pictures alone has no
// form library set up). Safe on any thread.
QStringList standInFaces(const QString &family);

// A font of the given classic family at the given character height in
// pixels. Whole-pixel glyph advances (full hinting) as the classic renderer
// had; where the stand-in face runs narrower or wider than the original, a
// face of its own for that size (MS Sans Serif bold) or a slight letter
// spacing that brings the widths back to the design.
QFont classicFont(const QString &family, int pixelHeight, unsigned style = Regular);

// The height of one line of text in `font` as the classic renderer had it,
// for the classic faces at the sizes the windows use; for any other font,
// its own line height.
int classicLineHeight(const QFont &font);

// The installed face that a classic family resolves to.
QString resolvedFamily(const QString &family);

// One face that the classic fonts are drawn with, and the file Debian's font
// package installs it as.
struct FontFace {
    const char *family;
    bool bold;
    bool italic;
    const char *folder;
    const char *file;
};

// Every face the classic fonts resolve to at the sizes and styles the
// windows use, and the face that gives the one character they lack (the dot
// operator of the formula line). The program's own font configuration
// (FontConfiguration.h) holds these files and no others.
std::span<const FontFace> classicFaces();

} // namespace forms
