#include "forms/Fonts.h"

#include <QFontInfo>
#include <QHash>

#include <array>

namespace forms {

namespace {

struct Substitution {
    const char *classic;
    std::array<const char *, 3> standIns;
};

// Liberation faces are metric-compatible with Arial and Courier New. For the
// bitmap face MS Sans Serif, Liberation Sans matches the 11 px regular widths;
// the larger and bold sizes get a letter spacing (below). "Small Fonts" was a
// tiny bitmap face: the narrow Liberation face keeps the memo's hand-broken
// lines on one line each. "Symbol" only shows digits, "+", "=" and the dot
// operator, which falls back to a face that has it. "Peterburg" shows a
// single decorative "!".
constexpr std::array<Substitution, 7> substitutions{{
    {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans", "Sans Serif"}},
    {"Arial", {"Liberation Sans", "DejaVu Sans", "Sans Serif"}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono", "Monospace"}},
    {"Courier", {"Liberation Mono", "DejaVu Sans Mono", "Monospace"}},
    {"Small Fonts", {"Liberation Sans Narrow", "DejaVu Sans Condensed", "Sans Serif"}},
    {"Symbol", {"Liberation Serif", "DejaVu Serif", "Serif"}},
    {"Peterburg", {"Liberation Serif", "DejaVu Serif", "Serif"}},
}};

struct Spacing {
    int pixelHeight;
    bool bold;
    qreal pixels;
};

// Extra advance per character that brings Liberation Sans to the widths of
// MS Sans Serif, measured against the design widths of auto-sized labels.
// 11 px regular needs none.
constexpr std::array<Spacing, 5> msSansSerifSpacing{{
    {11, true, 0.8},
    {13, false, 0.35},
    {13, true, 0.85},
    {16, true, 0.7},
    {19, false, -0.6},
}};

// The font of a classic family before any letter spacing.
QFont unspacedFont(const QString &family, int pixelHeight, unsigned style) {
    QFont f(family);
    f.setPixelSize(pixelHeight);
    f.setBold((style & Bold) != 0);
    f.setItalic((style & Italic) != 0);
    f.setUnderline((style & Underline) != 0);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setKerning(false);
    return f;
}

qreal extraSpacing(const QString &family, int pixelHeight, bool bold) {
    if (family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) != 0)
        return 0;
    // The spacing is tuned for Liberation Sans; a fallback face is used as is.
    static const bool tunedFace = resolvedFamily(family) == QLatin1String("Liberation Sans");
    if (!tunedFace)
        return 0;
    for (const Spacing &s : msSansSerifSpacing)
        if (s.pixelHeight == pixelHeight && s.bold == bold)
            return s.pixels;
    return 0;
}

} // namespace

void installFontSubstitutions() {
    for (const Substitution &s : substitutions) {
        QStringList list;
        for (const char *face : s.standIns)
            list << QString::fromLatin1(face);
        QFont::insertSubstitutions(QString::fromLatin1(s.classic), list);
    }
}

QString resolvedFamily(const QString &family) {
    // Asked for the window font, this loads the very font engine the windows
    // then use, rather than one of its own that nothing else needs.
    return QFontInfo(unspacedFont(family, 11, Regular)).family();
}

QFont classicFont(const QString &family, int pixelHeight, unsigned style) {
    QFont f = unspacedFont(family, pixelHeight, style);
    if (const qreal extra = extraSpacing(family, pixelHeight, f.bold()); extra != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, extra);
    return f;
}

} // namespace forms
