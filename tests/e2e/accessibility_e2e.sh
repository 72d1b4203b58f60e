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
finally:
    program.kill()
    program.wait()
PY

dbus-run-session -- "$python" "$work/press_keys.py" 2> >(grep -v -e 'fd limit' -e 'Activating service' -e 'Successfully activated' -e 'SpiRegistry daemon' >&2) ||
    { [ -f "$work/app.log" ] && sed 's/^/  app: /' "$work/app.log" >&2; sed 's/^/  xvfb: /' "$work/xvfb.log" >&2; echo "  DISPLAY=$DISPLAY" >&2; fail "the accessibility checks failed"; }
echo "all accessibility checks passed"
