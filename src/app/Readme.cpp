#include "app/Readme.h"

#include "app/HelpText.h"

#include "forms/FileReading.h"
#include "forms/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

const QString THelp::HelpFileName = QStringLiteral("data001.txt");

QString configuredHelpFilePath(const QString &programDir) {
    // The program lies in <prefix>/bin. The configuration folder of a
    // prefix is <prefix>/etc, as GNUInstallDirs has it, but /etc for /usr
    // and /etc/opt/<name> for /opt/<name>. A prefix named usr is taken as
    // the /usr of some root, with that root's etc, so that a root unpacked
    // elsewhere (dpkg --root) finds its own. packaging/InstallHelpText.cmake
    // installs the file by the same rule.
    const QString sysconf = QStringLiteral(IKM30_SYSCONFDIR);
    const QString prefix = QDir::cleanPath(programDir + QStringLiteral("/.."));
    QString etc;
    if (QDir::isAbsolutePath(sysconf))
        etc = sysconf;
    else if (QFileInfo(prefix).fileName() == u"usr")
        etc = prefix + QStringLiteral("/../") + sysconf;
    else if (prefix.startsWith(QStringLiteral("/opt/")))
        etc = QLatin1Char('/') + sysconf + prefix;
    else
        etc = prefix + QLatin1Char('/') + sysconf;
    return QDir::cleanPath(etc + QStringLiteral("/ikm30-decoder/") + THelp::HelpFileName);
}

QString helpFilePath(const QString &programDir) {
    // Only a name that stands for nothing at all lets the configured file
    // in: a directory, a FIFO, a dangling link or a file the user may not
    // read under that name is the teacher's, and its error is shown, as it
    // would be without a configured file. Hence lstat, which sees the link
    // itself, and ENOENT alone: a folder that cannot be searched says
    // nothing about what is in it.
    struct stat info {};
    if (::lstat(QFile::encodeName(THelp::HelpFileName).constData(), &info) == 0 || errno != ENOENT)
        return THelp::HelpFileName;
    // The lab's own text, a configuration file the package installs and
    // keeps over upgrades once the teacher has edited it.
    QString configured = configuredHelpFilePath(programDir);
    if (QFileInfo::exists(configured))
        return configured;
    return THelp::HelpFileName;
}

THelp::THelp(const QIcon &icon) : THelp(icon, QCoreApplication::applicationDirPath()) {}

THelp::THelp(const QIcon &icon, const QString &programDir) : m_programDir(programDir) {
    describe({.caption = QStringLiteral("Help"),
              .outerSize = {546, 385},
              .placement = Placement::ScreenCentre,
              .color = forms::colors::btnFace(),
              .icon = icon});

    Memo1 = new forms::Memo(client(), 8, 8, 521, 297);
    Memo1->setFont(forms::classicFont(forms::families::Courier, 11));
    Memo1->addLine(QStringLiteral("Memo1"));
    // The text is the window's: it is named by the window's caption.
    Memo1->setAccessibleName(windowTitle());
    BitBtn1 = new forms::Button(client(), 240, 320, 75, 25, QStringLiteral("Все ясно"));
    setTabOrder(Memo1, BitBtn1);

    connect(BitBtn1, &QPushButton::clicked, this, &THelp::BitBtn1Click);
}

void THelp::FormCreate() {
    Memo1->setLines(decodeHelpText(forms::readFile(helpFilePath(m_programDir), HelpFileLimit)));
}

void THelp::BitBtn1Click() {
    close();
}
