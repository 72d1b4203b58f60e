#!/usr/bin/env bash
# Drives a copy of the real calculator through the desktop's accessibility bus, as a screen reader
# or a switch device would: AT-SPI is switched on the way the desktop switches it on, the keys are
# found by their names and pressed through their press action, and the X line is read as text.
# Usage: accessibility_e2e.sh <orrery executable> <python3 with pyatspi>
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

binary="$1"
python="$2"
begin_session a11y "$binary"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export ORRERY_APP="$work/app/orrery" ORRERY_LOG="$work/app.log"

start_xvfb 1024x768x24

cat >"$work/press_keys.py" <<'PY'
import os, subprocess, sys, time
import pyatspi

def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)

def walk(node, depth=0):
    yield node
    if depth < 4:
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from walk(child, depth + 1)

def wait_for(what, probe, seconds=10):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    fail(what)

def calculator():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "orrery" and any(n.getRoleName() == "push button" for n in walk(app)):
            return app
    return None

def button(app, name):
    for node in walk(app):
        if node.getRoleName() == "push button" and node.name == name:
            return node
    fail("no push button named " + name)

def press(app, name):
    key = button(app, name)
    action = key.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    if "press" not in names:
        fail(name + " has no press action, only " + repr(names))
    action.doAction(names.index("press"))

def x_line(app):
    for node in walk(app):
        if node.getRoleName() == "label" and node.description == "the X line of the display":
            return node.queryText().getText(0, -1)
    fail("no X line")

# The desktop's switch for assistive technologies, as a screen reader sets it, before the start.
subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
                "--method", "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled", "<true>"],
               check=True, stdout=subprocess.DEVNULL)
with open(os.environ["ORRERY_LOG"], "w") as log:
    program = subprocess.Popen([os.environ["ORRERY_APP"]], stdout=log, stderr=log)
try:
    app = wait_for("the calculator did not appear on the accessibility bus", calculator, 20)
    print("ok: the calculator's keys are push buttons on the accessibility bus")
    power = button(app, "y\u02e3")
    if power.description != "g: %":
        fail("the power key describes itself as " + repr(power.description))
    print("ok: the key at the top left is named y\u02e3 and described as g: %")
    press(app, "7")
    wait_for("pressing 7 left the X line at " + repr(x_line(app)), lambda: x_line(app) == "7_", 5)
    print("ok: the press action on 7 put 7_ on the X line")
    for name in ["ENTER", "3", "y\u02e3"]:
        press(app, name)
        time.sleep(0.3)
    wait_for("7 ENTER 3 y\u02e3 left " + repr(x_line(app)), lambda: x_line(app) == "343.000000000", 5)
    print("ok: 7 ENTER 3 y\u02e3 pressed through AT-SPI gave 343.000000000")

    frame = wait_for("no frame in the application", lambda: next((n for n in walk(app) if n.getRoleName() == "frame"), None))
    if frame.name != "Orrery":
        fail("the frame is named " + repr(frame.name))
    for i in range(frame.childCount):
        child = frame.getChildAtIndex(i)
        if not child.name or not child.getState().contains(pyatspi.STATE_SHOWING):
            fail("the frame lists %s %r, unnamed or not shown" % (child.getRoleName(), child.name))
        if child.getRoleName() == "push button" and child.name != "f shift" and not child.getState().contains(pyatspi.STATE_FOCUSABLE):
            fail("the key " + child.name + " cannot take the focus")
    print("ok: the window is a frame named Orrery, listing %d shown, named controls" % frame.childCount)

    # The keyboard goes to the calculator, as a click on it gives it on a desktop.
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)],
                            capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "mousemove", "--window", window, "120", "30"], check=True)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    def focused_button():
        for node in walk(app):
            if node.getRoleName() == "push button" and node.getState().contains(pyatspi.STATE_FOCUSED):
                return node.name
        return None
    for keys, expected in [("Tab", "f"), ("Tab", "y\u02e3"), ("shift+Tab", "f")]:
        subprocess.run(["xdotool", "key", keys], check=True)
        wait_for("after %s the focused key is %r, not %r" % (keys, focused_button(), expected),
                 lambda: focused_button() == expected, 5)
    print("ok: Tab and Shift+Tab move the focus from key to key, and the keys say so")
    subprocess.run(["xdotool", "key", "Escape", "5", "exclam", "ctrl+Return"], check=True)
    wait_for("Escape 5 ! Ctrl+Return left " + repr(x_line(app)), lambda: x_line(app) == "120.000000000", 5)
    def f_shown():
        return any(frame.getChildAtIndex(i).name == "f shift is set" for i in range(frame.childCount))
    wait_for("Ctrl+Return on the focused f key did not set the f shift", f_shown, 5)
    print("ok: typed Escape 5 ! gave 120.000000000, and Ctrl+Return on the focused f key armed f")
    subprocess.run(["xdotool", "key", "Escape"], check=True)

    def menu():
        return next((app.getChildAtIndex(i) for i in range(app.childCount)
                     if app.getChildAtIndex(i) is not None and app.getChildAtIndex(i).getRoleName() == "popup menu"), None)
    subprocess.run(["xdotool", "click", "3"], check=True)
    popup = wait_for("the open pop-up menu is not in the tree", menu, 5)
    items = {popup.getChildAtIndex(i).name: popup.getChildAtIndex(i) for i in range(popup.childCount)}
    for name in ["Sound", "Stay On Top", "Size", "Copy", "Paste", "About", "Close"]:
        if name not in items:
            fail("the pop-up menu lists no " + name + ", only " + repr(sorted(items)))
    if not items["Sound"].getState().contains(pyatspi.STATE_CHECKED):
        fail("Sound shows no check mark")
    sizes = [node for node in walk(items["Size"]) if node.getRoleName() == "menu item"]
    checked = [node.name for node in sizes if node.getState().contains(pyatspi.STATE_CHECKED)]
    if checked != ["100 %"]:
        fail("the Size submenu checks " + repr(checked))
    print("ok: the open pop-up menu is in the tree with its check marks and the Size submenu")
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    wait_for("the closed pop-up menu stays in the tree", lambda: menu() is None, 5)
    subprocess.run(["xdotool", "click", "3"], check=True)
    wait_for("the pop-up menu did not open again", menu, 5)
    subprocess.run(["xdotool", "key", "Up", "Up", "Return"], check=True)  # from the bottom: Close, About
    about = wait_for("the About box is not in the tree", lambda: next(
        (app.getChildAtIndex(i) for i in range(app.childCount)
         if app.getChildAtIndex(i) is not None and app.getChildAtIndex(i).getRoleName() == "dialog"), None), 5)
    print("ok: the About box is in the tree while it shows: " + repr(about.name))
finally:
    program.kill()
    program.wait()
PY

dbus-run-session -- "$python" "$work/press_keys.py" 2> >(grep -v -e 'fd limit' -e 'Activating service' -e 'Successfully activated' -e 'SpiRegistry daemon' >&2) ||
    { [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" >&2; sed 's/^/  xvfb: /' "$work/xvfb.log" >&2; echo "  DISPLAY=$DISPLAY" >&2; fail "the accessibility checks failed"; }
echo "all accessibility checks passed"
