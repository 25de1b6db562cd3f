// The program's own font configuration: made from the classic faces' files
// alone, it matches every classic face to the same file with the same
// rendering settings as the system's configuration, and falls back to the
// same face for the character the main faces lack; where a file is missing
// or no font, it is refused and fontconfig keeps the system's.

#include "forms/FontConfiguration.h"
#include "forms/Fonts.h"

#include <QtTest>

#include <fontconfig/fontconfig.h>

#include <ctime>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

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

// The faces a configuration holds: from a font cache (the system set) and
// added file by file (the application set).
int faceCount(FcConfig *config) {
    int count = 0;
    for (FcSetName set : {FcSetSystem, FcSetApplication})
        if (const FcFontSet *fonts = FcConfigGetFonts(config, set))
            count += fonts->nfont;
    return count;
}

} // namespace

class TestFontConfiguration : public QObject {
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void refusedLeavesTheSystemConfiguration();
    void sameFacesAndRenderingAsTheSystem();
    void cache_data();
    void cache();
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
    QCOMPARE(faceCount(own), int(forms::classicFaces().size()));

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

namespace {

// The classic faces' files copied into `folder`, so that a test can make
// and spoil a cache of them.
QStringList copiesIn(const QString &folder) {
    QStringList copies;
    for (const QString &file : forms::classicFontFiles()) {
        const QString copy = folder + QLatin1Char('/') + QFileInfo(file).fileName();
        if (!QFile::copy(file, copy))
            return {};
        copies << copy;
    }
    return copies;
}

// Has fontconfig scan `fonts` and write its cache into `cacheFolder`, as
// fc-cache does for the system's folders.
bool writeCache(const QString &fonts, const QString &cacheFolder) {
    const QByteArray xml = QStringLiteral("<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>")
                               .arg(fonts.toHtmlEscaped(), cacheFolder.toHtmlEscaped())
                               .toUtf8();
    FcConfig *config = FcConfigCreate();
    const bool written =
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(xml.constData()), FcTrue) &&
        FcConfigBuildFonts(config);
    FcConfigDestroy(config);
    return written;
}

// What a folder holds, with each entry's size and time of change.
QStringList listing(const QString &folder) {
    QStringList entries;
    for (const QFileInfo &info :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        entries << QStringLiteral("%1 %2 %3")
                       .arg(info.fileName())
                       .arg(info.size())
                       .arg(info.lastModified().toMSecsSinceEpoch());
    return entries;
}

const FcFontSet *facesIn(FcSetName set) {
    return FcConfigGetFonts(FcConfigGetCurrent(), set);
}

} // namespace

void TestFontConfiguration::cache_data() {
    QTest::addColumn<QString>("cache");
    QTest::addColumn<bool>("taken");
    QTest::newRow("up to date") << QStringLiteral("up to date") << true;
    QTest::newRow("none") << QStringLiteral("none") << false;
    QTest::newRow("out of date") << QStringLiteral("out of date") << false;
    // fontconfig would go on into a folder within and scan it.
    QTest::newRow("a folder within") << QStringLiteral("a folder within") << false;
    // Up to date by the folder's time, but a file came in after it.
    QTest::newRow("lacking a file") << QStringLiteral("lacking a file") << false;
}

// The faces come from a cache of their folder where it is up to date; else
// the files are added one by one and nothing is written, not even into a
// cache folder that could be written to.
void TestFontConfiguration::cache() {
    QFETCH(QString, cache);
    QFETCH(bool, taken);
    QTemporaryDir fonts;
    QTemporaryDir cacheFolder;
    QVERIFY(fonts.isValid() && cacheFolder.isValid());
    const QStringList files = copiesIn(fonts.path());
    QCOMPARE(files.size(), qsizetype(forms::classicFaces().size()));
    if (cache == QLatin1String("a folder within"))
        QVERIFY(QDir(fonts.path()).mkdir(QStringLiteral("within")));
    const QString lacking = files.last() + QStringLiteral(".away");
    if (cache == QLatin1String("lacking a file"))
        QVERIFY(QFile::rename(files.last(), lacking));
    if (cache != QLatin1String("none")) {
        QVERIFY(writeCache(fonts.path(), cacheFolder.path()));
        QVERIFY(!listing(cacheFolder.path()).isEmpty());
    }
    if (cache == QLatin1String("lacking a file")) {
        // The file back, and the folder's time as the cache has it.
        struct stat folder {};
        const QByteArray path = QFile::encodeName(fonts.path());
        QCOMPARE(::stat(path.constData(), &folder), 0);
        QVERIFY(QFile::rename(lacking, files.last()));
        const timespec times[2] = {folder.st_atim, folder.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
    }
    if (cache == QLatin1String("out of date")) {
        // The folder changed after the cache was written: its time is no
        // longer the one cached.
        QFile added(fonts.path() + QStringLiteral("/added.txt"));
        QVERIFY(added.open(QIODevice::WriteOnly));
        const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 100, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(fonts.path()).constData(), times, 0), 0);
    }
    const QStringList before = listing(cacheFolder.path());

    QVERIFY(forms::useFontFiles(files, cacheFolder.path()));
    const int size = int(forms::classicFaces().size());
    const FcFontSet *cached = facesIn(FcSetSystem);
    const FcFontSet *added = facesIn(FcSetApplication);
    QCOMPARE(cached != nullptr ? cached->nfont : 0, taken ? size : 0);
    QCOMPARE(added != nullptr ? added->nfont : 0, taken ? 0 : size);
    QCOMPARE(listing(cacheFolder.path()), before);
}

QTEST_GUILESS_MAIN(TestFontConfiguration)
#include "tst_fontconfig.moc"
