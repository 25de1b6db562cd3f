#include "forms/FontConfiguration.h"

#include "forms/Fonts.h"

#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace forms {

namespace {

// What Debian's configuration sets for these faces (conf.d's 10-yes-antialias,
// 10-hinting-slight, 11-lcdfilter-default and 90-synthetic), which Qt reads
// back from each match: antialiased, slight hinting where a font asks for
// the default (the classic fonts ask for full hinting), the default LCD
// filter, and a slanted or emboldened face where a style is missing. Its
// other rules name families and faces that are not here.
constexpr char Rules[] = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="pattern">
    <edit name="antialias" mode="append"><bool>true</bool></edit>
  </match>
  <match target="pattern">
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
  </match>
  <match target="pattern">
    <edit name="lcdfilter" mode="append"><const>lcddefault</const></edit>
  </match>
  <match target="font">
    <test name="slant"><const>roman</const></test>
    <test target="pattern" name="slant" compare="not_eq"><const>roman</const></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix><double>1</double><double>0.2</double><double>0</double><double>1</double></matrix>
      </times>
    </edit>
    <edit name="slant" mode="assign"><const>oblique</const></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="weight" compare="less_eq"><const>medium</const></test>
    <test target="pattern" name="weight" compare="more_eq"><const>bold</const></test>
    <edit name="embolden" mode="assign"><bool>true</bool></edit>
    <edit name="weight" mode="assign"><const>bold</const></edit>
  </match>
</fontconfig>
)";

// Adds each file to `config`; false where one adds no face (a file that is
// missing, cannot be read or holds no font). A folder is refused before
// fontconfig sees it: it would scan it and try to write a cache of it.
bool addFiles(FcConfig *config, const QStringList &files) {
    int faces = 0;
    for (const QString &file : files) {
        if (!QFileInfo(file).isFile())
            return false;
        const QByteArray path = QFile::encodeName(file);
        if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8 *>(path.constData())) != FcTrue)
            return false;
        const FcFontSet *added = FcConfigGetFonts(config, FcSetApplication);
        if (added == nullptr || added->nfont <= faces)
            return false;
        faces = added->nfont;
    }
    return true;
}

const FcChar8 *fc(const char *text) {
    return reinterpret_cast<const FcChar8 *>(text);
}

// The folders the files lie in, each once, in the order of the files.
QStringList foldersOf(const QStringList &files) {
    QStringList folders;
    for (const QString &file : files) {
        const QString folder = QFileInfo(file).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    return folders;
}

// Whether every file is among the fonts `config` was built with.
bool holdsEveryFile(FcConfig *config, const QStringList &files) {
    const FcFontSet *fonts = FcConfigGetFonts(config, FcSetSystem);
    if (fonts == nullptr)
        return false;
    QStringList found;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            found << QFile::decodeName(reinterpret_cast<const char *>(file));
    }
    return std::all_of(files.begin(), files.end(), [&found](const QString &f) { return found.contains(f); });
}

// Builds `config` from the ready caches of the files' folders in
// `cacheFolder` (fc-cache's, kept up to date by the font packages), taking
// only the files themselves from them: fontconfig maps each cache, where
// adding the files one by one has it parse every one with FreeType. False,
// with nothing built, where a folder has no cache there that is up to date:
// fontconfig would then scan the folder and write a cache of it. A name
// fontconfig would read as a pattern (* or ?) is not taken either.
bool buildFromCaches(FcConfig *config, const QStringList &files, const QString &cacheFolder) {
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n");
    const QStringList folders = foldersOf(files);
    for (const QString &folder : folders)
        xml += QStringLiteral("  <dir>%1</dir>\n").arg(folder.toHtmlEscaped());
    xml += QStringLiteral("  <cachedir>%1</cachedir>\n  <selectfont>\n    <acceptfont>\n")
               .arg(cacheFolder.toHtmlEscaped());
    for (const QString &file : files) {
        if (file.contains(QLatin1Char('*')) || file.contains(QLatin1Char('?')) ||
            QFileInfo(file).isRelative() || !QFileInfo(file).isFile())
            return false;
        xml += QStringLiteral("      <glob>%1</glob>\n").arg(file.toHtmlEscaped());
    }
    xml += QStringLiteral("    </acceptfont>\n    <rejectfont><glob>*</glob></rejectfont>\n"
                          "  </selectfont>\n</fontconfig>\n");
    if (FcConfigParseAndLoadFromMemory(config, fc(xml.toUtf8().constData()), FcTrue) != FcTrue)
        return false;
    for (const QString &folder : folders) {
        FcCache *cache = FcDirCacheLoad(fc(QFile::encodeName(folder).constData()), config, nullptr);
        if (cache == nullptr)
            return false;
        // fontconfig would go on into the folders within, whose caches
        // are not checked here.
        const int within = FcCacheNumSubdir(cache);
        FcDirCacheUnload(cache);
        if (within != 0)
            return false;
    }
    return FcConfigBuildFonts(config) == FcTrue && holdsEveryFile(config, files);
}

FcConfig *configurationWithRules() {
    FcConfig *config = FcConfigCreate();
    if (config != nullptr && FcConfigParseAndLoadFromMemory(config, fc(Rules), FcTrue) != FcTrue) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

} // namespace

bool useFontFiles(const QStringList &files) {
    return useFontFiles(files, QStringLiteral("/var/cache/fontconfig"));
}

bool useFontFiles(const QStringList &files, const QString &cacheFolder) {
    FcConfig *config = configurationWithRules();
    if (config == nullptr)
        return false;
    if (!buildFromCaches(config, files, cacheFolder)) {
        // The files one by one, into a configuration that names no folder.
        FcConfigDestroy(config);
        config = configurationWithRules();
        if (config == nullptr)
            return false;
        if (!addFiles(config, files)) {
            FcConfigDestroy(config);
            return false;
        }
    }
    if (FcConfigSetCurrent(config) != FcTrue) {
        FcConfigDestroy(config);
        return false;
    }
    // Made current, the configuration is fontconfig's to keep: from 2.14 on
    // it holds a reference of its own, and ours goes, so a configuration
    // made current later frees this one. Older versions took over the
    // caller's reference; there ours stays, and the configuration with it.
    if (FcGetVersion() >= 21400)
        FcConfigDestroy(config);
    return true;
}

QStringList classicFontFiles() {
    QStringList files;
    for (const FontFace &face : classicFaces())
        files << QString::fromLatin1(face.folder) + QLatin1Char('/') + QString::fromLatin1(face.file);
    return files;
}

} // namespace forms
