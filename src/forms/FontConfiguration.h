#pragma once

#include <QStringList>

namespace forms {

// fontconfig's own configuration reads some fifty rule files and works over
// every font installed, and Qt asks it to substitute, match and sort for
// every font the windows make: about half of the start-up. The windows draw
// with a dozen faces (classicFaces()), so the program gives fontconfig a
// configuration of its own that holds just those files and the rendering
// rules Debian's configuration applies to them, and the faces, glyphs and
// pixels come out as before. Nothing is written: the configuration is made
// in memory, and takes the faces from the system's font cache only where
// that cache is up to date; else it adds the files one by one, which
// fontconfig never caches.

// Makes a configuration that holds exactly `files` and makes it fontconfig's
// current one. Where a file cannot be read, or fontconfig does not take the
// configuration, returns false and leaves fontconfig as it was, to load the
// system's configuration when it is first used. Call before anything uses
// a font (before the application object), and only once.
bool useFontFiles(const QStringList &files);
// The same, with the font cache looked for in `cacheFolder` instead of the
// system's (/var/cache/fontconfig).
bool useFontFiles(const QStringList &files, const QString &cacheFolder);

// The files of classicFaces().
QStringList classicFontFiles();

} // namespace forms
