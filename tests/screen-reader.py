#!/usr/bin/python3
"""Walks the running program over AT-SPI, as a screen reader sees it.

Started by tests/screen-reader.sh inside a session of its own (Xvfb, a window
manager, a session bus and the accessibility bus). It passes the admission test, enters the
combination 11011000 (after one the dialog rejects) and goes through the
polarity, value and table windows and the scheme's guided run with the
actions and text interfaces a screen reader uses, checking on the way the
windows' roles and modal states, the entry edit's labelled-by relation, the
reading order of the polarity window, the chart's text at every stage, the
table's cells for all eight segments and some of their headers, and, for each result the student
sees, the event a screen reader speaks with the text the window shows: a
notification as it shows (a verdict, admission, a rejection, the new
combination, the run's commentary, a block's text), or the focus entering a
value stage that reads as one text. Every wait is for an event or a state,
with a generous deadline. Prints each check; exits 1 on the first that
fails.
"""

import pyatspi

from atspi_walk import (application, check, events, find, focus_on, gone, listen_then_start, listened_to, modal,
                        on_event, press, shown_texts, spoken_notification, wait_for, wait_for_event, window)

COMBINATION = "11011000"
RIGHT_OPTIONS = ["Взвешивающего", "Нелинейную", "Одиннадцать", "Первый",
                 "Положительную", "В нулевом"]

def main():
    listen_then_start((on_event, "object:property-change:accessible-name", "object:state-changed:showing",
                       "object:state-changed:focused", "window:activate"))
    app = application("ikm30-decoder")

    main_window = window(app, "frame", "Декодер")
    listened_to(main_window)
    check(not modal(main_window), "the main window is a frame without the modal state")

    # The admission test, answered right.
    press(main_window, "Тестирование")
    test = window(app, "dialog", "Тестирование")
    check(modal(test), "the test window is a modal dialog")
    for n, option in enumerate(RIGHT_OPTIONS, start=1):
        events.clear()
        radio = press(test, option, role="radio button")
        check(radio.getState().contains(pyatspi.STATE_CHECKED), f"question {n}: «{option}» chosen")
        group = radio.parent
        check(group.getRoleName() in ("panel", "grouping", "filler") and bool(group.name),
              f"question {n}: the option is read inside «{group.name}»")
        done = find(group, "push button", "Готово!")
        check(done is not None, f"question {n}: its «Готово!» is beside it")
        done.queryAction().doAction(0)
        wait_for(lambda: find(group, None, "Правильно"), f"question {n}: the verdict «Правильно» shows")
        wait_for_event(spoken_notification("Правильно"), f"question {n}: the verdict is read out")
        if n < len(RIGHT_OPTIONS):
            wait_for_event(lambda e: e[0] == "object:state-changed:focused" and e[1] == 1 and
                           e[2] == "radio button" and e[4] != group.name,
                           f"question {n}: the focus goes on to the next question")
    gone(app, "dialog", "Тестирование")
    wait_for_event(spoken_notification("Теория, Схема"), "admission is read out")

    # The theory window and the entry dialog.
    press(main_window, "Теория")
    theory = window(app, "dialog", "Декодер")
    check(modal(theory), "the theory window is a modal dialog")
    press(theory, "Ввод комбинации")
    entry = window(app, "dialog", "Ввод комбинации")
    check(modal(entry), "the entry dialog is a modal dialog")
    edit = wait_for(lambda: find(entry, "text"), "the entry edit is there")
    labelled_by = [r.getTarget(i).name for r in edit.getRelationSet()
                   if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                   for i in range(r.getNTargets())]
    check("Введите кодовую комбинацию:" in labelled_by,
          f"the edit is labelled by its prompt {labelled_by}")
    events.clear()
    edit.queryEditableText().setTextContents("1101")
    wait_for(lambda: edit.queryText().getText(0, -1) == "1101", "a short combination is typed")
    press(entry, "Продолжить")
    wait_for_event(spoken_notification("Кодовая комбинация должна содержать 8 символов ! "
                                       "Введите комбинацию снова"), "the rejection is read out")
    events.clear()
    edit.queryEditableText().setTextContents(COMBINATION)
    wait_for(lambda: edit.queryText().getText(0, -1) == COMBINATION, "the combination is typed")
    press(entry, "Продолжить")
    gone(app, "dialog", "Ввод комбинации")
    wait_for_event(spoken_notification("Ваша текущая комбинация: " + COMBINATION),
                   "the new combination is read out")

    # The polarity window, read top to bottom.
    press(theory, "Определение полярности отсчета")
    polarity = window(app, "dialog", "Определение полярности отсчета")
    check(modal(polarity), "the polarity window is a modal dialog")
    texts = shown_texts(polarity)
    order = ["Полярность отсчета (его знак) определяется по первому символу",
             "кодовой комбинации следующим образом:",
             "если первый символ \"0\", то полярность ОТРИЦАТЕЛЬНАЯ,",
             "если первый символ \"1\", то полярность ПОЛОЖИТЕЛЬНАЯ.",
             "Т.к первый символ в Вашей комбинации",
             "\"1\", то полярность ПОЛОЖИТЕЛЬНАЯ."]
    positions = [texts.index(t) if t in texts else -1 for t in order]
    check(-1 not in positions and positions == sorted(positions),
          "the polarity window reads top to bottom: " + " | ".join(texts))
    press(polarity, "Продолжить")
    gone(app, "dialog", "Определение полярности отсчета")

    # The value window: its stages and the chart's text.
    press(theory, "Определение величины отсчета")
    value = window(app, "dialog", "Определение величины отсчета")
    check(modal(value), "the value window is a modal dialog")
    chart_says = {
        1: ["256", "512"],
        2: ["256"],
        3: ["256"],
        4: ["384"],
    }
    # What the focus entering each stage reads: the stage, as one text with
    # its numbers in place.
    stage_says = {
        1: ["Первое:", "между 256 и 512", "256 - основной эталонный сигнал."],
        2: ["Второе:", "(для каждого сегмента", "Основной: 256 Дополнительные: 128, 64, 32, 16."],
        3: ["Далее:", "128 64 32 16", "1 0 0 0"],
        4: ["Итак, 256 + 128⋅1 + 64⋅0 + 32⋅0 + 16⋅0 = 384"],
    }
    for stage in range(1, 5):
        events.clear()
        press(value, "Дальше")
        if stage < 4:
            focused = wait_for_event(focus_on("Дальше"), f"stage {stage}: the focus goes to its «Дальше»")
            text = focused[4]
        else:
            focused = wait_for_event(lambda e: e[0] == "object:state-changed:focused" and e[1] == 1 and
                                     e[2] == "panel", "stage 4: the focus goes to the stage")
            text = focused[3]
        check(all(part in text for part in stage_says[stage]),
              f"stage {stage}: the focus enters the stage, read as «{text[:90]}…»")
        wait_for(lambda: find(value, None, "Рисунок") and
                 all(n in find(value, None, "Рисунок").description for n in chart_says[stage]),
                 f"stage {stage}: the chart is there and says what it shows")
        if stage == 2:
            press(value, ">>")
            table_window = window(app, "dialog", "Таблица неравномерного квантования.")
            table_picture = wait_for(lambda: find(table_window, "table"), "the table is a table")
            table = table_picture.queryTable()
            check(table.nRows == 8 and table.nColumns == 6,
                  f"the table has 8 rows and 6 columns ({table.nRows} × {table.nColumns})")
            for segment in range(8):
                row = 7 - segment
                cells = [table.getAccessibleAt(row, c).name for c in range(6)]
                base = 0 if segment == 0 else 16 << (segment - 1)
                unit = 16 if segment == 0 else base
                weights = [str(unit // d) for d in (2, 4, 8, 16)]
                check(cells[0].strip() == str(segment) and cells[2:] == weights and
                      (cells[1].strip() == str(base) or segment == 0),
                      f"segment {segment}: {cells}")
            # What a screen reader reads with a cell: the heading right over
            # its column and its row's segment number.
            for column, heading in ((0, "Номер сегмента"), (1, "Основной"), (4, "Дополнительные")):
                header = table.getColumnHeader(column)
                name = header.name if header is not None else None
                check(name == heading, f"column {column} is headed «{name}»")
            for row in (0, 3, 7):
                header = table.getRowHeader(row)
                name = header.name.strip() if header is not None else None
                check(name == str(7 - row), f"row {row} is headed «{name}»")
            press(table_window, "OK")
            gone(app, "dialog", "Таблица неравномерного квантования.")
    press(value, "Выход")
    gone(app, "dialog", "Определение величины отсчета")
    press(theory, "Выход")
    gone(app, "dialog", "Декодер")

    # The scheme: a block's text, then the guided run's first commentary.
    press(main_window, "Схема")
    scheme = window(app, "dialog", "Структурная схема декодера ИКМ-30")
    events.clear()
    press(scheme, "Об элементах декодера")
    wait_for_event(spoken_notification("Чтобы узнать о любом блоке схемы, нажмите на него"),
                   "block information: the prompt is read out")
    press(scheme, "Регистр памяти")
    wait_for_event(lambda e: spoken_notification(e[3])(e) and e[3].startswith("Назначение регистра памяти - удерживать всю комбинацию"),
                   "the memory register's text is read out")
    events.clear()
    press(scheme, "Работа схемы")
    wait_for_event(spoken_notification("Следите за работой и читайте комментарий"),
                   "run mode: the prompt is read out")
    wait_for_event(focus_on("Начать"), "run mode: the focus goes to the run button")
    press(scheme, "Начать")
    wait_for_event(lambda e: spoken_notification(e[3])(e) and
                   e[3].startswith("Сейчас происходит прием кодовой комбинации."),
                   "the run's commentary is read out")
    press(scheme, "Выход")
    gone(app, "dialog", "Структурная схема декодера ИКМ-30")
    press(main_window, "Выход")
    print("all checks passed", flush=True)


if __name__ == "__main__":
    main()
