#include "scheme/Shema.h"

#include "pictures/Icons.h"

TShem::TShem() : forms::Form(nullptr) {
    setCaption(QStringLiteral("Структурная схема декодера ИКМ-30"));
    setFixedPosition(-5, -4);
    setOuterSize(652, 459);
    setColor(forms::colors::Teal);
    setWindowIcon(pictures::windowIcon(pictures::IconKind::CircuitBoard));
    onCreate = [this] {
        Form();
    };
    onActivate = [this] {
        Form();
    };
}

void TShem::Form() {}
