#include "forms/FontConfiguration.h"

#include "forms/Fonts.h"

#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>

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

} // namespace

bool useFontFiles(const QStringList &files) {
    FcConfig *config = FcConfigCreate();
    if (config == nullptr)
        return false;
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(Rules), FcTrue) != FcTrue ||
        !addFiles(config, files) || FcConfigSetCurrent(config) != FcTrue) {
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
