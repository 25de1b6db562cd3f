// The program's own font configuration: made from the classic faces' files
// alone, it matches every classic face to the same file with the same
// rendering settings as the system's configuration, and falls back to the
// same face for the character the main faces lack; where a file is missing
// or no font, it is refused and fontconfig keeps the system's.

#include "forms/FontConfiguration.h"
#include "forms/Fonts.h"

#include <QtTest>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace {

struct PatternDeleter {
    void operator()(FcPattern *p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// What a face is asked for as, the way Qt asks for a font engine.
Pattern request(const forms::FontFace &face, FcConfig *config) {
    Pattern p(FcPatternCreate());
    FcPatternAddString(p.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(face.family));
    FcPatternAddInteger(p.get(), FC_WEIGHT, face.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p.get(), FC_SLANT, face.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddDouble(p.get(), FC_PIXEL_SIZE, 13);
    FcConfigSubstitute(config, p.get(), FcMatchPattern);
    FcDefaultSubstitute(p.get());
    return p;
}

// The match of a face, in the properties Qt reads back from it.
QString matchOf(const forms::FontFace &face, FcConfig *config) {
    const Pattern p = request(face, config);
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(config, p.get(), &result));
    if (!match)
        return QStringLiteral("no match");
    FcChar8 *file = nullptr;
    FcPatternGetString(match.get(), FC_FILE, 0, &file);
    FcBool antialias = FcFalse, embolden = FcFalse, autohint = FcFalse;
    int hintStyle = -1, lcdFilter = -1, rgba = -1;
    FcPatternGetBool(match.get(), FC_ANTIALIAS, 0, &antialias);
    FcPatternGetBool(match.get(), FC_EMBOLDEN, 0, &embolden);
    FcPatternGetBool(match.get(), FC_AUTOHINT, 0, &autohint);
    FcPatternGetInteger(match.get(), FC_HINT_STYLE, 0, &hintStyle);
    FcPatternGetInteger(match.get(), FC_LCD_FILTER, 0, &lcdFilter);
    FcPatternGetInteger(match.get(), FC_RGBA, 0, &rgba);
    FcMatrix *matrix = nullptr;
    const bool slanted = FcPatternGetMatrix(match.get(), FC_MATRIX, 0, &matrix) == FcResultMatch;
    return QStringLiteral(
               "%1 antialias %2 embolden %3 autohint %4 hintstyle %5 lcdfilter %6 rgba %7 slanted %8")
        .arg(QString::fromUtf8(reinterpret_cast<const char *>(file)))
        .arg(antialias)
        .arg(embolden)
        .arg(autohint)
        .arg(hintStyle)
        .arg(lcdFilter)
        .arg(rgba)
        .arg(slanted);
}

// The first face of the fallback list (as Qt sorts it for a family) that
// has the character.
QString fallbackFor(const forms::FontFace &face, char32_t character, FcConfig *config) {
    const Pattern p = request(face, config);
    FcResult result = FcResultNoMatch;
    FcFontSet *sorted = FcFontSort(config, p.get(), FcFalse, nullptr, &result);
    QString found = QStringLiteral("none");
    for (int i = 0; sorted != nullptr && i < sorted->nfont; ++i) {
        FcCharSet *chars = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &chars) == FcResultMatch &&
            FcCharSetHasChar(chars, character) == FcTrue) {
            FcChar8 *file = nullptr;
            FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file);
            found = QString::fromUtf8(reinterpret_cast<const char *>(file));
            break;
        }
    }
    if (sorted != nullptr)
        FcFontSetDestroy(sorted);
    return found;
}

constexpr char32_t DotOperator = 0x22C5;

} // namespace

class TestFontConfiguration : public QObject {
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void refusedLeavesTheSystemConfiguration();
    void sameFacesAndRenderingAsTheSystem();
};

void TestFontConfiguration::refused_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("a file missing") << QStringLiteral("/usr/share/fonts/truetype/liberation/NoSuchFace.ttf");
    QTest::newRow("not a font") << QStringLiteral(IKM30_SOURCE_DIR "/assets/data001.txt");
    QTest::newRow("a folder") << QStringLiteral("/usr/share/fonts/truetype/liberation");
}

void TestFontConfiguration::refused() {
    QFETCH(QString, file);
    QStringList files = forms::classicFontFiles();
    files.insert(files.size() / 2, file);
    QVERIFY(!forms::useFontFiles(files));
}

// Nothing refused was made current: fontconfig loads the system's
// configuration, with its rule files and its fonts, as it is first used.
void TestFontConfiguration::refusedLeavesTheSystemConfiguration() {
    FcConfig *current = FcConfigGetCurrent();
    QVERIFY(current != nullptr);
    FcStrList *rules = FcConfigGetConfigFiles(current);
    QVERIFY(FcStrListNext(rules) != nullptr);
    FcStrListDone(rules);
    const FcFontSet *system = FcConfigGetFonts(current, FcSetSystem);
    QVERIFY(system != nullptr && system->nfont > 0);
}

void TestFontConfiguration::sameFacesAndRenderingAsTheSystem() {
    FcConfig *system = FcConfigGetCurrent();
    FcConfigReference(system);
    QStringList before;
    for (const forms::FontFace &face : forms::classicFaces())
        before << matchOf(face, system);
    const forms::FontFace formula{"Liberation Serif", true, true, "", ""};
    const QString fallbackBefore = fallbackFor(formula, DotOperator, system);

    QVERIFY(forms::useFontFiles(forms::classicFontFiles()));
    FcConfig *own = FcConfigGetCurrent();
    QVERIFY(own != system);
    FcStrList *rules = FcConfigGetConfigFiles(own);
    QCOMPARE(FcStrListNext(rules), nullptr);
    FcStrListDone(rules);
    const FcFontSet *fonts = FcConfigGetFonts(own, FcSetApplication);
    QVERIFY(fonts != nullptr);
    QCOMPARE(fonts->nfont, int(forms::classicFaces().size()));

    int i = 0;
    for (const forms::FontFace &face : forms::classicFaces()) {
        const QString expected =
            QString::fromLatin1(face.folder) + QLatin1Char('/') + QString::fromLatin1(face.file);
        QVERIFY2(before[i].startsWith(expected + QLatin1Char(' ')), qPrintable(before[i]));
        QCOMPARE(matchOf(face, own), before[i]);
        ++i;
    }
    QVERIFY(fallbackBefore.endsWith(QLatin1String("/DejaVuSerif-BoldItalic.ttf")));
    QCOMPARE(fallbackFor(formula, DotOperator, own), fallbackBefore);
    FcConfigDestroy(system);
}

QTEST_GUILESS_MAIN(TestFontConfiguration)
#include "tst_fontconfig.moc"
