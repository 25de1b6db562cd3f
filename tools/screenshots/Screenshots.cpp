// Renders every window of the program, and each stage of the value window
// and of the scheme's guided run, to PNG files on Qt's offscreen platform.
// The pictures in the README come from here:
//
//   ikm30-screenshots <folder holding data001.txt> <output folder>
//
// Each window is drawn inside a plain classic frame (4-pixel border and a
// 19-pixel title bar with its icon and caption), so a picture has the
// window's designed outer size.

#include "admission/Unit3.h"
#include "app/Platform.h"
#include "app/Program.h"
#include "app/Readme.h"
#include "app/Unit1.h"
#include "forms/Application.h"
#include "forms/FontConfiguration.h"
#include "forms/Fonts.h"
#include "forms/Form.h"
#include "scheme/Shema.h"
#include "walkthrough/Unit2.h"
#include "walkthrough/Unit4.h"
#include "walkthrough/Unit5.h"
#include "walkthrough/Unit7.h"
#include "walkthrough/ValueSignal.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr int Border = 4;
constexpr int TitleBar = 19;

// Clicks a button as the mouse does, press and release at its middle: the
// windows answer a mouse user as they answer the student the pictures show.
void mouseClick(QWidget *button) {
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
}

class Shooter {
public:
    explicit Shooter(const QDir &out) : m_out(out) {}

    // Shows the form modally, as the program does, runs `inside` from its
    // modal loop once it has settled, then closes it.
    static void during(forms::Form &form, const std::function<void()> &inside) {
        QTimer::singleShot(0, &form, [&] {
            settle();
            inside();
            form.close();
        });
        form.showModal();
    }

    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    bool shoot(forms::Form &form, const QString &name) {
        settle();
        const QImage client = form.grab().toImage();
        QImage framed(client.width() + 2 * Border, client.height() + TitleBar + 2 * Border,
                      QImage::Format_RGB32);
        framed.fill(QColor(0xc0, 0xc0, 0xc0));
        QPainter p(&framed);
        const QRect outer = framed.rect().adjusted(0, 0, -1, -1);
        p.setPen(QColor(0xdf, 0xdf, 0xdf));
        p.drawLine(outer.topLeft(), outer.topRight());
        p.drawLine(outer.topLeft(), outer.bottomLeft());
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawLine(outer.bottomLeft(), outer.bottomRight());
        p.drawLine(outer.topRight(), outer.bottomRight());
        const QRect bar(Border, Border, client.width(), TitleBar - 1);
        QLinearGradient navy(bar.topLeft(), bar.topRight());
        navy.setColorAt(0, QColor(0x00, 0x00, 0x80));
        navy.setColorAt(1, QColor(0x10, 0x84, 0xd0));
        p.fillRect(bar, navy);
        const QIcon icon = form.windowIcon();
        if (!icon.isNull())
            icon.paint(&p, QRect(bar.left() + 2, bar.top() + 1, 16, 16));
        p.setPen(Qt::white);
        p.setFont(forms::classicFont(QStringLiteral("MS Sans Serif"), 11, forms::Bold));
        p.drawText(bar.adjusted(21, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, form.windowTitle());
        p.drawImage(Border, Border + TitleBar, client);
        p.end();
        const QString path = m_out.filePath(name + QStringLiteral(".png"));
        if (!framed.save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
        return true;
    }

private:
    QDir m_out;
};

// Ticks the scheme's timer until the running motion has ended.
void finishMotion(TShem &scheme) {
    for (int i = 0; i < 2000; ++i) {
        const SchemeRunState &s = scheme.runState();
        if (!s.receiving && !s.expanding && !s.forming && !s.outputting)
            return;
        scheme.Timer1->fire();
    }
}

} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The fonts exactly as the program has them.
    platform::leaveOutDesktopTheme();
    forms::useFontFiles(forms::classicFontFiles());
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder holding data001.txt> <output folder>\n", argv[0]);
        return 2;
    }
    const QString assets = QString::fromLocal8Bit(argv[1]);
    // Taken before the program's folder becomes the current one.
    const QDir out(QDir(QString::fromLocal8Bit(argv[2])).absolutePath());
    if (!QDir().mkpath(out.path()) || !QDir::setCurrent(assets)) {
        std::fprintf(stderr, "cannot use %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    forms::initialise(app);
    Program program;
    Shooter shots(out);
    bool ok = true;

    program.Form1->showAsMain();
    ok &= shots.shoot(*program.Form1, QStringLiteral("main"));

    Shooter::during(*program.Help, [&] { ok &= shots.shoot(*program.Help, QStringLiteral("help")); });

    TTest &test = *program.Test;
    Shooter::during(test, [&] {
        test.RadioButton2->click();
        mouseClick(test.Button1);
        test.RadioButton3->click();
        mouseClick(test.Button2);
        test.RadioButton5->click();
        ok &= shots.shoot(test, QStringLiteral("test"));
    });

    // The combination goes in as the student enters it: from the theory
    // window, through the entry dialog's own modal showing.
    TInp &entry = *program.Inp;
    Shooter::during(*program.Work, [&] {
        QTimer::singleShot(0, &entry, [&] {
            entry.Edit1->setText(QStringLiteral("1101100"));
            entry.Button1->click();
            ok &= shots.shoot(entry, QStringLiteral("entry-rejected"));
            entry.Edit1->setText(QStringLiteral("11011000"));
            entry.Button1->click();
        });
        program.Work->Button1->click();
        ok &= shots.shoot(*program.Work, QStringLiteral("theory"));

        Shooter::during(*program.Polar,
                        [&] { ok &= shots.shoot(*program.Polar, QStringLiteral("polarity")); });

        TValue2 &value = *program.Value2;
        Shooter::during(value, [&] {
            ok &= shots.shoot(value, QStringLiteral("value-0"));
            forms::Button *const stages[] = {value.BitBtn1, value.BitBtn2, value.BitBtn3, value.BitBtn4};
            for (int stage = 1; stage <= 4; ++stage) {
                stages[stage - 1]->click();
                ok &= shots.shoot(value, QStringLiteral("value-%1").arg(stage));
            }
        });

        Shooter::during(*program.Table, [&] { ok &= shots.shoot(*program.Table, QStringLiteral("table")); });
    });

    TShem &scheme = *program.Shem;
    scheme.Timer1->setEnabled(false); // ticks are fired here, one by one
    Shooter::during(scheme, [&] {
        ok &= shots.shoot(scheme, QStringLiteral("scheme"));
        scheme.Button2->click();
        scheme.BitBtn7->click();
        scheme.BitBtn6->click();
        ok &= shots.shoot(scheme, QStringLiteral("scheme-blocks"));
        scheme.resetScheme();
        scheme.Button3->click();
        for (int stage = 1; stage <= 5; ++stage) {
            scheme.Button1->click();
            if (stage < 5) { // the fifth press only returns to the mode choice
                for (int i = 0; i < 12; ++i)
                    scheme.Timer1->fire();
                ok &= shots.shoot(scheme, QStringLiteral("scheme-run-%1a").arg(stage));
            }
            finishMotion(scheme);
            ok &= shots.shoot(scheme, QStringLiteral("scheme-run-%1").arg(stage));
        }
    });
    return ok ? 0 : 1;
}
