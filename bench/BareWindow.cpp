/*
 * Sizes and titles the caller's window, then gives it optional child widgets, which it owns and
 * deletes.
 */
#include "BareWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace bench {

void makeBareMainWindow(QWidget &window, bool withLabel, bool withButtons) {
    window.resize(632, 426);
    window.setWindowTitle(QStringLiteral("Декодер"));
    if (withLabel)
        new QLabel(QStringLiteral("ИКМ-30"), &window);
    if (!withButtons)
        return;
    const char *captions[] = {"Тест", "Теория", "Схема", "Помощь", "Выход"};
    int y = 40;
    for (const char *caption : captions) {
        auto *button = new QPushButton(QString::fromUtf8(caption), &window);
        button->setGeometry(20, y, 120, 30);
        // Tops run from 40 to 200 in steps of 40, so the fifth button ends at 230, within the 426
        // height.
        y += 40;
    }
}

} // namespace bench
