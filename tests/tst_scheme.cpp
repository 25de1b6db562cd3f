#include "forms/Application.h"
#include "pictures/Diagram.h"
#include "scheme/Shema.h"
#include "support/Modal.h"
#include <QtTest>
class TestScheme : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { forms::initialise(*qobject_cast<QApplication *>(qApp)); }
    void look() {
        pictures::decoderDiagram().copy(pictures::DecoderDiagramShownRegion).save("/tmp/diagram.png");
        TShem w; w.runCreation(); w.Timer1->setEnabled(false);
        testing::onNextModal([&](QWidget *) {
            w.grab().save("/tmp/scheme0.png");
            QTest::mouseClick(w.Button3, Qt::LeftButton);
            QTest::mouseClick(w.Button1, Qt::LeftButton);
            for (int i = 0; i < 10; ++i) w.Timer1->fire();
            w.grab().save("/tmp/scheme1.png");
            for (int i = 0; i < 100; ++i) w.Timer1->fire();
            w.grab().save("/tmp/scheme2.png");
            while (w.runState().nextStage == 1) w.Timer1->fire();
            QTest::mouseClick(w.Button1, Qt::LeftButton);
            for (int i = 0; i < 20; ++i) w.Timer1->fire();
            w.grab().save("/tmp/scheme3.png");
            for (int i = 0; i < 55; ++i) w.Timer1->fire();
            w.grab().save("/tmp/scheme4.png");
            while (w.runState().nextStage == 2) w.Timer1->fire();
            QTest::mouseClick(w.Button1, Qt::LeftButton);
            for (int i = 0; i < 40; ++i) w.Timer1->fire();
            w.grab().save("/tmp/scheme5.png");
            while (w.runState().nextStage == 3) w.Timer1->fire();
            QTest::mouseClick(w.Button1, Qt::LeftButton);
            for (int i = 0; i < 8; ++i) w.Timer1->fire();
            w.grab().save("/tmp/scheme6.png");
            // block info
            QTest::mouseClick(w.Button4, Qt::LeftButton);
        });
        w.showModal();
        testing::onNextModal([&](QWidget *) {
            QTest::mouseClick(w.Button2, Qt::LeftButton);
            QTest::mouseClick(w.BitBtn7, Qt::LeftButton);
            QTest::mouseClick(w.BitBtn6, Qt::LeftButton);
            w.grab().save("/tmp/scheme7.png");
            w.Panel1->grab().save("/tmp/panel.png");
            w.close();
        });
        w.showModal();
    }
};
QTEST_MAIN(TestScheme)
#include "tst_scheme.moc"
