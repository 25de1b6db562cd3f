"""What the AT-SPI walks of the program share: the start of the program once
the walk's listeners are registered, an event recorder, waits on events and
states with a generous deadline, and the ways a screen reader finds and
presses controls. Imported by tests/screen-reader.py and
tests/keyboard-session.py, which tests/screen-reader.sh runs as
WALK PROGRAM FOLDER.
"""

import atexit
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

DEADLINE = 60

events = []


def on_event(event):
    """Records what a screen reader would act on: the event, its object's
    role and name, and the name of the object's parent."""
    try:
        source = event.source
        role = source.getRoleName()
        name = source.name or ""
        parent = source.parent.name if source.parent is not None else ""
    except Exception:  # an object that went away while we looked
        role, name, parent = "", "", ""
    events.append((event.type, event.detail1, role, name, parent))


def registry_name(event_type):
    """An event type in the form the registry lists it in (it lists
    object:state-changed:focused as Object:StateChanged:Focused), in lower
    case, as the two are compared."""
    words = ["".join(word.capitalize() for word in piece.split("-")) for piece in event_type.split(":")]
    return ":".join(words).rstrip(":").lower()


def registered_events():
    """The event types the accessibility bus's registry has listeners for."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)
    try:
        listed = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry", "org.a11y.atspi.Registry",
                               "GetRegisteredEvents", None, None, Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
    finally:
        bus.close_sync(None)
    return {entry[1].rstrip(":").lower() for entry in listed}


def listen_then_start(*listeners):
    """Registers the walk's listeners, each (callback, event type, ...),
    waits until the registry lists every one of their event types, and
    only then starts the program (PROGRAM, run from FOLDER, as the walk was
    given them): Qt's bridge asks the registry which events are listened
    for as the program starts, so none of its events is lost to the walk.
    The program is ended, if it has not ended by itself, as the walk ends."""
    wanted = set()
    for callback, *event_types in listeners:
        pyatspi.Registry.registerEventListener(callback, *event_types)
        wanted |= {registry_name(t) for t in event_types}
    wait_for(lambda: wanted <= registered_events(), "the registry lists the walk's listeners")
    program = subprocess.Popen([sys.argv[1]], cwd=sys.argv[2])

    def end():
        if program.poll() is None:
            program.terminate()
            try:
                program.wait(DEADLINE)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
    atexit.register(end)
    return program


def pump():
    """Runs the event listeners until an event arrives, or at most a moment
    (so that a wait on a state, which no event announces, looks again)."""
    context = GLib.MainContext.default()
    wake = GLib.timeout_source_new(50)
    wake.set_callback(lambda *_: False)
    wake.attach(context)
    context.iteration(True)
    wake.destroy()
    while context.pending():
        context.iteration(False)


def spoken_notification(text):
    """A notification showing with `text`: a screen reader reads it out."""
    return lambda e: (e[0] == "object:state-changed:showing" and e[1] == 1 and
                      e[2] == "notification" and e[3] == text)


def focus_on(name, role="push button"):
    return lambda e: (e[0] == "object:state-changed:focused" and e[1] == 1 and
                      e[2] == role and e[3] == name)


def wait_for_event(matches, what):
    """Waits for an event the listener recorded since the last clear."""
    end = time.time() + DEADLINE
    while time.time() < end:
        found = [e for e in events if matches(e)]
        if found:
            check(True, f"{what}: {found[0][0]} {found[0][2]} «{found[0][3][:70]}»")
            return found[0]
        pump()
    check(False, what + " (events: " + "; ".join(f"{e[0]} {e[2]} «{e[3][:40]}»" for e in events[-12:]) + ")")
    return None


def check(condition, what):
    print(("ok    " if condition else "FAIL  ") + what, flush=True)
    if not condition:
        sys.exit(1)


def children(node):
    result = []
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            result.append(child)
    return result


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def find(node, role=None, name=None, showing=True, state=None):
    for n in walk(node):
        try:
            if role is not None and n.getRoleName() != role:
                continue
            if name is not None and n.name != name:
                continue
            if showing and not n.getState().contains(pyatspi.STATE_SHOWING):
                continue
            if state is not None and not n.getState().contains(state):
                continue
            return n
        except Exception:  # a node that went away while we looked
            continue
    return None


def wait_for(probe, what, timeout=DEADLINE, required=True):
    end = time.time() + timeout
    while time.time() < end:
        found = probe()
        if found:
            return found
        pump()
    if required:
        check(False, what)
    return None


def application(name):
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            if app.name == name:
                return app
        return None
    return wait_for(probe, "the program is on the accessibility bus")


def window(app, role, name):
    return wait_for(lambda: find(app, role, name), f"{role} «{name}» shows")


def press(node, name, role="push button"):
    control = wait_for(lambda: find(node, role, name), f"{role} «{name}» is there")
    action = control.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "Toggle", "toggle"):
            action.doAction(i)
            return control
    action.doAction(0)
    return control


def gone(app, role, name):
    wait_for(lambda: find(app, role, name) is None, f"{role} «{name}» closed")


def modal(node):
    return node.getState().contains(pyatspi.STATE_MODAL)


def shown_texts(node):
    """The names of the labels under `node`, in the order they are exposed."""
    return [n.name for n in walk(node)
            if n.getRoleName() == "label" and n.name and
            n.getState().contains(pyatspi.STATE_SHOWING)]


def set_focus(control):
    action = control.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "SetFocus":
            action.doAction(i)
            return


def listened_to(main_window):
    """Waits until the main window has the keyboard and its focus events
    reach the walk: moves the focus to «Выход» and back to «Тестирование»,
    where a student starts, and hears both. The listeners were registered
    before the program started, so a focus event that does not come is
    the program's fault."""
    start = wait_for(lambda: find(main_window, "push button", "Тестирование"), "«Тестирование» shows")
    other = wait_for(lambda: find(main_window, "push button", "Выход"), "«Выход» shows")
    # A window manager gives a program's first window the keyboard, yet
    # not always at once on a loaded machine; a student would click the
    # window then, and so does this: on the large «Декодер» title, which
    # does nothing else.
    active = lambda: main_window.getState().contains(pyatspi.STATE_ACTIVE)
    if not wait_for(active, "", timeout=10, required=False):
        title = wait_for(lambda: find(main_window, "label", "Декодер"), "the title shows")
        box = title.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, "b1c")
        wait_for(active, "the main window has the keyboard")
    events.clear()
    set_focus(other)
    wait_for_event(lambda e: e[0] == "object:state-changed:focused" and e[1] == 1 and e[3] == "Выход",
                   "the focus moved to «Выход» is heard")
    set_focus(start)
    wait_for_event(lambda e: e[0] == "object:state-changed:focused" and e[1] == 1 and e[3] == "Тестирование",
                   "the focus moved back to «Тестирование» is heard")
