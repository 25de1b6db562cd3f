#!/usr/bin/python3
"""Walks a whole lesson by the keyboard alone, as a student who uses no
mouse does, in a session with a window manager.

Started by tests/screen-reader.sh with a window manager running. The keys go
through the accessibility bus's keyboard synthesis (XTest), to whichever
window the window manager gave the keyboard: Tab, Shift+Tab, Space, the
arrow keys and typed digits. After every key it waits for the focus to reach
the control the step expects, in the window it expects, and checks that the
control is showing, enabled and inside its window, and that no window has
closed that the student did not close; the last key ends the program.
Prints each check; exits 1 on the first that fails.
"""

import pyatspi

from atspi_walk import application, check, find, listen_then_start, listened_to, on_event, wait_for, window

TAB, SPACE, DOWN, BACKSPACE = 0xFF09, 0x20, 0xFF54, 0xFF08
# A key held down is named by its key code, not its symbol: the left Shift
# of the X server's own keyboard (Xvfb's evdev layout).
SHIFT_KEYCODE = 50


def key(keysym, shift=False):
    def press():
        if shift:
            pyatspi.Registry.generateKeyboardEvent(SHIFT_KEYCODE, None, pyatspi.KEY_PRESS)
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
        if shift:
            pyatspi.Registry.generateKeyboardEvent(SHIFT_KEYCODE, None, pyatspi.KEY_RELEASE)
    return press


def typed(text):
    def press():
        for character in text:
            pyatspi.Registry.generateKeyboardEvent(ord(character), None, pyatspi.KEY_SYM)
    return press


focus = []


def on_focus(event):
    """Keeps the object the focus last went to, as a screen reader follows it."""
    if event.type == "object:state-changed:focused" and event.detail1 == 1:
        focus[:] = [event.source]


def focused(app):
    """The control that has the focus and its window: the one the last focus
    event named, or, where that one has lost the focus and the event that
    says where it went has not come yet, the one the tree says is
    focused."""
    try:
        control = focus[0] if focus else None
        if control is None or not control.getState().contains(pyatspi.STATE_FOCUSED):
            control = None
            for top in [app.getChildAtIndex(i) for i in range(app.childCount)]:
                if top is not None and top.getState().contains(pyatspi.STATE_ACTIVE):
                    control = find(top, state=pyatspi.STATE_FOCUSED)
        if control is None:
            return None, None
        # Within a focused table, its current cell has the focus.
        if control.getRoleName() == "table":
            control = find(control, role="table cell", state=pyatspi.STATE_FOCUSED) or control
        top = control
        while top.parent is not None and top.parent.getRoleName() != "application":
            top = top.parent
        return control, top
    except Exception:  # an object that went away while we looked
        return None, None


def inside(control, window):
    c = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    w = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if c.width > w.width or c.height > w.height:  # the page itself: in view where it overlaps
        return c.x < w.x + w.width and w.x < c.x + c.width and c.y < w.y + w.height and w.y < c.y + c.height
    return (w.x <= c.x and c.x + c.width <= w.x + w.width and
            w.y <= c.y and c.y + c.height <= w.y + w.height)


# What the student presses, and where the focus then is: the window's
# caption and the focused control's role and name (None: whatever it is).
# Unless the step is one of KEEPS_FOCUS, the focus goes to another control
# (two stages' "Дальше" have one name), which tells that the key has been
# handled.
STEPS = [
    ("Tab to Выход", key(TAB), "Декодер", "push button", "Выход"),
    ("back to Тестирование", key(TAB, shift=True), "Декодер", "push button", "Тестирование"),
    ("Тестирование", key(SPACE), "Тестирование", "radio button", "Счетного"),
    ("question 1: the second option", key(DOWN), "Тестирование", "radio button", "Взвешивающего"),
    ("question 1: Tab", key(TAB), "Тестирование", "push button", "Готово!"),
    ("question 1: Готово!", key(SPACE), "Тестирование", "radio button", "Линейную"),
    ("question 2: the second option", key(DOWN), "Тестирование", "radio button", "Нелинейную"),
    ("question 2: Tab", key(TAB), "Тестирование", "push button", "Готово!"),
    ("question 2: Готово!", key(SPACE), "Тестирование", "radio button", "Одиннадцать"),
    ("question 3: the first option", key(SPACE), "Тестирование", "radio button", "Одиннадцать"),
    ("question 3: Tab", key(TAB), "Тестирование", "push button", "Готово!"),
    ("question 3: Готово!", key(SPACE), "Тестирование", "radio button", "Первый"),
    ("question 4: the first option", key(SPACE), "Тестирование", "radio button", "Первый"),
    ("question 4: Tab", key(TAB), "Тестирование", "push button", "Готово!"),
    ("question 4: Готово!", key(SPACE), "Тестирование", "radio button", "Положительную"),
    ("question 5: the first option", key(SPACE), "Тестирование", "radio button", "Положительную"),
    ("question 5: Tab", key(TAB), "Тестирование", "push button", "Готово!"),
    ("question 5: Готово!", key(SPACE), "Тестирование", "radio button", "В шестнадцатом"),
    ("question 6: the second option", key(DOWN), "Тестирование", "radio button", "В нулевом"),
    ("question 6: Tab", key(TAB), "Тестирование", "push button", "Готово!"),
    # The test closes itself a second after the last answer.
    ("question 6: Готово!", key(SPACE), "Декодер", "push button", "Тестирование"),
    ("Tab to Теория", key(TAB), "Декодер", "push button", "Теория"),
    ("Теория", key(SPACE), "Декодер", "push button", "Ввод комбинации"),
    ("Ввод комбинации", key(SPACE), "Ввод комбинации", "text", None),
    ("a short combination", typed("1101"), "Ввод комбинации", "text", None),
    ("Tab to Отмена", key(TAB), "Ввод комбинации", "push button", "Отмена"),
    ("Tab to Продолжить", key(TAB), "Ввод комбинации", "push button", "Продолжить"),
    ("Продолжить, rejected", key(SPACE), "Ввод комбинации", "push button", "Продолжить"),
    ("back to Отмена", key(TAB, shift=True), "Ввод комбинации", "push button", "Отмена"),
    ("back to the edit", key(TAB, shift=True), "Ввод комбинации", "text", None),
    ("the short combination rubbed out", lambda: [key(BACKSPACE)() for _ in range(8)],
     "Ввод комбинации", "text", None),
    ("the whole combination", typed("11011000"), "Ввод комбинации", "text", None),
    ("Tab to Отмена again", key(TAB), "Ввод комбинации", "push button", "Отмена"),
    ("Tab to Продолжить again", key(TAB), "Ввод комбинации", "push button", "Продолжить"),
    ("Продолжить, accepted", key(SPACE), "Декодер", "push button", "Ввод комбинации"),
    ("Tab to the polarity", key(TAB), "Декодер", "push button", "Определение полярности отсчета"),
    ("the polarity window", key(SPACE), "Определение полярности отсчета", "push button", "Продолжить"),
    ("Продолжить", key(SPACE), "Декодер", "push button", "Определение полярности отсчета"),
    ("Tab to the value", key(TAB), "Декодер", "push button", "Определение величины отсчета"),
    ("the value window", key(SPACE), "Определение величины отсчета", "push button", "Дальше"),
    ("stage 1", key(SPACE), "Определение величины отсчета", "push button", "Дальше"),
    ("stage 2", key(SPACE), "Определение величины отсчета", "push button", "Дальше"),
    ("Tab to >>", key(TAB), "Определение величины отсчета", "push button", ">>"),
    ("the table", key(SPACE), "Таблица неравномерного квантования.", "push button", "OK"),
    ("Tab into the table", key(TAB), "Таблица неравномерного квантования.", "table cell", "7"),
    ("down the table", key(DOWN), "Таблица неравномерного квантования.", "table cell", "6"),
    ("Tab to OK", key(TAB), "Таблица неравномерного квантования.", "push button", "OK"),
    ("OK", key(SPACE), "Определение величины отсчета", "push button", ">>"),
    ("back to Дальше", key(TAB, shift=True), "Определение величины отсчета", "push button", "Дальше"),
    ("stage 3", key(SPACE), "Определение величины отсчета", "push button", "Дальше"),
    ("stage 4", key(SPACE), "Определение величины отсчета", "panel", None),
    ("Tab to Выход", key(TAB), "Определение величины отсчета", "push button", "Выход"),
    ("Выход", key(SPACE), "Декодер", "push button", "Определение величины отсчета"),
    ("Tab to the theory's Выход", key(TAB), "Декодер", "push button", "Выход"),
    ("the theory's Выход", key(SPACE), "Декодер", "push button", "Теория"),
    ("Tab to the main Выход", key(TAB), "Декодер", "push button", "Выход"),
    ("Tab to Схема", key(TAB), "Декодер", "push button", "Схема"),
    ("Схема", key(SPACE), "Структурная схема декодера ИКМ-30", "push button", "Об элементах декодера"),
    ("Tab to Работа схемы", key(TAB), "Структурная схема декодера ИКМ-30", "push button", "Работа схемы"),
    ("Работа схемы", key(SPACE), "Структурная схема декодера ИКМ-30", "push button", "Начать"),
    ("the run's first press", key(SPACE), "Структурная схема декодера ИКМ-30", "push button", "Начать"),
    ("Tab to the scheme's Выход", key(TAB), "Структурная схема декодера ИКМ-30", "push button", "Выход"),
    ("the scheme's Выход", key(SPACE), "Декодер", "push button", "Схема"),
    ("Tab to Справка", key(TAB), "Декодер", "push button", "Справка"),
    ("Справка", key(SPACE), "Help", None, None),
    ("Tab to Все ясно", key(TAB), "Help", "push button", "Все ясно"),
    ("Все ясно", key(SPACE), "Декодер", "push button", "Справка"),
    ("back to Схема", key(TAB, shift=True), "Декодер", "push button", "Схема"),
    ("back to Выход", key(TAB, shift=True), "Декодер", "push button", "Выход"),
]


KEEPS_FOCUS = {
    "question 3: the first option", "question 4: the first option", "question 5: the first option",
    "a short combination", "Продолжить, rejected", "the short combination rubbed out",
    "the whole combination", "the run's first press",
}


def main():
    listen_then_start((on_event, "object:state-changed:focused"), (on_focus, "object:state-changed:focused"))
    app = application("ikm30-decoder")
    # The student starts on «Тестирование», which has the keyboard.
    listened_to(window(app, "frame", "Декодер"))
    start = find(app, "push button", "Тестирование")
    wait_for(lambda: start.getState().contains(pyatspi.STATE_FOCUSED),
             "the main window has the keyboard, on «Тестирование»")
    focus[:] = [start]
    for what, press, caption, role, name in STEPS:
        before = focused(app)[0]
        press()

        def arrived():
            control, top = focused(app)
            if control is None or top.name != caption:
                return None
            if what not in KEEPS_FOCUS and control == before:
                return None
            if (role is not None and control.getRoleName() != role) or \
                    (name is not None and control.name != name):
                return None
            return control, top
        control, top = wait_for(arrived, f"after «{what}»: the focus reaches {role} «{name}» in «{caption}»")
        state = control.getState()
        check(state.contains(pyatspi.STATE_SHOWING) and state.contains(pyatspi.STATE_ENABLED) and
              inside(control, top),
              f"after «{what}»: {control.getRoleName()} «{control.name[:40]}» has the focus, "
              f"enabled and in view in «{caption}»")
    # The student's last key ends the program.
    key(SPACE)()
    wait_for(lambda: all(a is None or a.name != "ikm30-decoder"
                         for a in pyatspi.Registry.getDesktop(0)),
             "«Выход» ends the program")
    print("all checks passed", flush=True)


if __name__ == "__main__":
    main()
