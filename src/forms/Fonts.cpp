#include "forms/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>

#include <array>

namespace forms {

namespace {

struct Substitution {
    QLatin1String classic;
    std::array<const char *, 3> standIns;
};

// Liberation faces are metric-compatible with Arial, Courier New and Times
// New Roman (the decoder diagram's captions). For the bitmap face MS Sans
// Serif, Liberation Sans matches the 11 px regular widths; the larger and
// bold sizes get a letter spacing (below). "Small Fonts" was a tiny bitmap
// face: the narrow Liberation face keeps the memo's hand-broken lines on one
// line each. "Symbol" only shows digits, "+", "=" and the dot operator, which
// falls back to a face that has it. "Peterburg" shows a single decorative
// "!".
constexpr std::array<Substitution, 8> substitutions{{
    {families::MsSansSerif, {"Liberation Sans", "DejaVu Sans", "Sans Serif"}},
    {families::Arial, {"Liberation Sans", "DejaVu Sans", "Sans Serif"}},
    {families::CourierNew, {"Liberation Mono", "DejaVu Sans Mono", "Monospace"}},
    {families::Courier, {"Liberation Mono", "DejaVu Sans Mono", "Monospace"}},
    {families::TimesNewRoman, {"Liberation Serif", "DejaVu Serif", "Serif"}},
    {families::SmallFonts, {"Liberation Sans Narrow", "DejaVu Sans Condensed", "Sans Serif"}},
    {families::Symbol, {"Liberation Serif", "DejaVu Serif", "Serif"}},
    {families::Peterburg, {"Liberation Serif", "DejaVu Serif", "Serif"}},
}};

struct Spacing {
    int pixelHeight;
    bool bold;
    qreal pixels;
};

// Extra advance per character that brings Liberation Sans to the widths of
// MS Sans Serif, measured against the design widths of auto-sized labels.
// 11 px regular needs none; the bold sizes take a face of their own (below).
constexpr std::array<Spacing, 2> msSansSerifSpacing{{
    {13, false, 0.35},
    {19, false, -0.6},
}};

struct BoldFace {
    int pixelHeight;
    const char *face;
};

// MS Sans Serif bold was a wide bitmap face. Liberation Sans Bold runs 7 to
// 12 % narrower, and the letter spacing that made up for it left visible
// gaps between the letters; these DejaVu faces come within 5 % of the
// design widths as they are.
constexpr std::array<BoldFace, 3> msSansSerifBoldFaces{{
    {11, "DejaVu Sans"},
    {13, "DejaVu Sans"},
    {16, "DejaVu Sans Condensed"},
}};

const char *boldFace(const QString &family, int pixelHeight, bool bold) {
    if (!bold || family.compare(families::MsSansSerif, Qt::CaseInsensitive) != 0)
        return nullptr;
    for (const BoldFace &b : msSansSerifBoldFaces)
        if (b.pixelHeight == pixelHeight)
            return b.face;
    return nullptr;
}

// The font of a classic family before any letter spacing.
QFont unspacedFont(const QString &family, int pixelHeight, unsigned style) {
    QFont f(family);
    f.setPixelSize(pixelHeight);
    f.setBold((style & Bold) != 0);
    f.setItalic((style & Italic) != 0);
    f.setUnderline((style & Underline) != 0);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    // The windows' Cyrillic and Latin texts need no shaping: with kerning
    // off, the faces' own character-to-glyph mapping gives the glyphs and
    // advances shaping would, and skipping HarfBuzz takes two fifths off
    // measuring a label's text (the same pixels: the screenshots are).
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// The letter spacing that brings `font`, a classic family at a pixel height,
// to the classic widths.
qreal extraSpacing(const QString &family, int pixelHeight, const QFont &font) {
    if (family.compare(families::MsSansSerif, Qt::CaseInsensitive) != 0)
        return 0;
    for (const Spacing &s : msSansSerifSpacing) {
        if (s.pixelHeight != pixelHeight || s.bold != font.bold())
            continue;
        // The spacing is tuned for Liberation Sans; a fallback face is used
        // as is. Asked of the font in hand, whose engine the label loads
        // anyway, and only for the sizes spaced.
        return QFontInfo(font).family() == QLatin1String("Liberation Sans") ? s.pixels : 0;
    }
    return 0;
}

// Where Debian's fonts-liberation and fonts-dejavu packages install them.
constexpr const char *Liberation = "/usr/share/fonts/truetype/liberation";
constexpr const char *DejaVu = "/usr/share/fonts/truetype/dejavu";

// The faces above as the windows use them: the first stand-in of each
// family in the styles the windows ask for, the bold faces of MS Sans Serif,
// and DejaVu Serif Bold Italic, which the formula line's dot operator falls
// back to from Liberation Serif Bold Italic (no Liberation face has it).
// The fallback order is fontconfig's: with exactly these faces it picks the
// same fallback face as with every font of the system.
constexpr std::array<FontFace, 12> faces{{
    {"Liberation Sans", false, false, Liberation, "LiberationSans-Regular.ttf"},
    {"Liberation Sans", true, false, Liberation, "LiberationSans-Bold.ttf"},
    {"Liberation Sans", true, true, Liberation, "LiberationSans-BoldItalic.ttf"},
    {"Liberation Sans Narrow", false, false, Liberation, "LiberationSansNarrow-Regular.ttf"},
    {"Liberation Mono", false, false, Liberation, "LiberationMono-Regular.ttf"},
    {"Liberation Mono", true, false, Liberation, "LiberationMono-Bold.ttf"},
    {"Liberation Serif", false, false, Liberation, "LiberationSerif-Regular.ttf"},
    {"Liberation Serif", true, false, Liberation, "LiberationSerif-Bold.ttf"},
    {"Liberation Serif", true, true, Liberation, "LiberationSerif-BoldItalic.ttf"},
    {"DejaVu Sans", true, false, DejaVu, "DejaVuSans-Bold.ttf"},
    {"DejaVu Sans Condensed", true, false, DejaVu, "DejaVuSansCondensed-Bold.ttf"},
    {"DejaVu Serif", true, true, DejaVu, "DejaVuSerif-BoldItalic.ttf"},
}};

struct LineHeight {
    QLatin1String family;
    int pixelHeight;
    int height;
};

// The line height of each classic face at each character height the
// windows use, as the classic renderer reported it (ascent plus descent of
// the original face), which is the height of an auto-sized label. The
// stand-in faces are 1 to 3 pixels lower; labels keep the designed height.
// Style does not change it.
constexpr std::array<LineHeight, 14> lineHeights{{
    {families::MsSansSerif, 11, 13},
    {families::MsSansSerif, 13, 16},
    {families::MsSansSerif, 16, 20},
    {families::MsSansSerif, 19, 24},
    {families::MsSansSerif, 24, 29},
    {families::Arial, 16, 18},
    {families::Arial, 19, 23},
    {families::CourierNew, 12, 15},
    {families::CourierNew, 13, 16},
    {families::CourierNew, 35, 40},
    {families::CourierNew, 48, 54},
    {families::CourierNew, 64, 73},
    {families::Peterburg, 48, 57},
    {families::Symbol, 21, 26},
}};

} // namespace

int classicLineHeight(const QFont &font) {
    // A face chosen for one size names the classic family after it.
    for (const QString &family : font.families())
        for (const LineHeight &h : lineHeights)
            if (h.pixelHeight == font.pixelSize() && family.compare(h.family, Qt::CaseInsensitive) == 0)
                return h.height;
    return QFontMetrics(font).height();
}

std::span<const FontFace> classicFaces() {
    return faces;
}

QStringList standInFaces(const QString &family) {
    for (const Substitution &s : substitutions)
        if (family.compare(s.classic, Qt::CaseInsensitive) == 0) {
            QStringList list;
            for (const char *face : s.standIns)
                list << QString::fromLatin1(face);
            return list;
        }
    return {};
}

void installFontSubstitutions() {
    for (const Substitution &s : substitutions)
        QFont::insertSubstitutions(s.classic, standInFaces(s.classic));
}

QString resolvedFamily(const QString &family) {
    // Asked for the window font, this loads the very font engine the windows
    // then use, rather than one of its own that nothing else needs.
    return QFontInfo(unspacedFont(family, 11, Regular)).family();
}

QFont classicFont(const QString &family, int pixelHeight, unsigned style) {
    QFont f = unspacedFont(family, pixelHeight, style);
    // The classic family stays in the list, behind the chosen face: its
    // stand-in serves where the face is missing, and the label heights are
    // looked up by it.
    if (const char *face = boldFace(family, pixelHeight, f.bold()))
        f.setFamilies({QString::fromLatin1(face), family});
    else if (const qreal extra = extraSpacing(family, pixelHeight, f); extra != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, extra);
    return f;
}

} // namespace forms
