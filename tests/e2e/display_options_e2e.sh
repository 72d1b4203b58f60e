#!/usr/bin/env bash
# Drives a copy of the real calculator under Xvfb through the display menu's ALL, RDX. and RDX,
# under a German and the C locale: what the X line shows, what Copy and Paste exchange, and what a
# restart under the other locale reads back from the settings file. Everything lives in a
# temporary folder; the X server and the program are ended by their process ids.
# Usage: display_options_e2e.sh <orrery executable> [folder for screenshots]
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../support/x_session.sh"

binary="$1"
shots="${2:-}"

locale -a 2>/dev/null | grep -qix 'de_DE.utf8' || { echo "de_DE.UTF-8 is not generated: skipped"; exit 0; }

begin_session e2e-display "$binary"

start_xvfb 1600x1000x24

# The middle of a key in window pixels.
key() { xdotool mousemove $((left + $1)) $((top + $2)) click 1; sleep 0.08; }
kshift() { key 32 340; }
kdisp() { kshift; key 180 231; } # g E: the display menu
ktop() { case "$1" in 1) key 33 156 ;; 4) key 142 157 ;; 5) key 179 157 ;; 6) key 217 157 ;; esac; }
kswap() { key 107 231; }
kback() { key 217 231; }
kroll() { key 104 194; } # R-down
kexit() { key 36 374; }
typed() { xdotool type --delay 60 "$1"; sleep 0.1; }
# Copies the X line until it reads as expected or three seconds have passed.
x_line_is() { expect_x_within "$1" 3000 "$2" >/dev/null; }
paste_text() { printf '%b' "$1" | xclip -selection clipboard -i; sleep 0.2; xdotool key shift+Insert; sleep 0.2; }
stored() { tr -d '\r' <"$work/app/orrery.ini"; }

export LC_ALL=de_DE.UTF-8
start_app

# ALL: 1 ENTER 3 / with every digit, in the locale's marks.
typed 1; xdotool key Return; typed 3/
kdisp
shot "display-menu.png"
ktop 4
x_line_is "0,333333333333333" "ALL of 1/3"
pass "ALL shows 1/3 with fifteen digits"
shot "display-all.png"

# The longest text ALL writes: a negative value just above 1E-9 with fifteen digits.
typed "1e 7"; xdotool key Return; typed "81/ "
x_line_is "-0,00000000123456790123457" "ALL of -1E-7/81"
pass "ALL shows -1E-7/81 in 26 characters"
shot "display-all-longest.png"

# RDX.: the full stop, the comma grouping, whatever the locale; FIX 4 leaves ALL.
kdisp; ktop 5
typed "1234.5"; xdotool key Return
kdisp; ktop 1; typed 4
x_line_is "1,234.5000" "RDX. in FIX 4"
pass "RDX. under de_DE shows 1,234.5000"
shot "display-rdx-point.png"
paste_text '\t-2,500.25\r\n'
x_line_is "-2,500.2500" "paste of a grouped number with white space under RDX."
kswap
x_line_is "1,234.5000" "the pasted number lifted the stack"
pass "Paste under RDX. took a grouped number with a tab and CR LF"

# RDX, is the locale's own mark: the display follows the locale again.
kdisp; ktop 6
x_line_is "1.234,5000" "RDX, under de_DE"
shot "display-rdx-comma.png"
kback
x_line_is "0,0000" "backspace"
paste_text '1.234,5000\n'
x_line_is "1.234,5000" "paste of the program's own copy"
pass "RDX, under de_DE follows the locale, and Paste takes the program's own copy"

# Stored under de_DE with RDX. and ALL: the file's numbers keep the locale's comma.
kdisp; ktop 5
kdisp; ktop 4
x_line_is "1,234.5" "ALL with RDX."
kshift; kexit
wait_exit "g EXIT under de_DE"
stored | grep -qx 'Radix=\.' || fail "no Radix=. in $(stored)"
stored | grep -qx 'DisplayAll=1' || fail "no DisplayAll=1 in $(stored)"
stored | grep -qx 'Orrery.Mode=0' || fail "Orrery.Mode is no longer the fixed form: $(stored)"
stored | grep -qx 'Orrery.Stack\[0\]=1234,5' || fail "X not stored with the comma: $(stored)"
stored | grep -qx 'Orrery.Stack\[3\]=1234,5' || fail "T not stored with the comma: $(stored)"
stored | grep -qx 'Orrery.Stack\[2\]=-2500,25' || fail "Z not stored with the comma: $(stored)"
pass "the settings file holds Radix=., DisplayAll=1 and the numbers with the locale's comma"

# Read under the C locale: the numbers come back, the full stop stays chosen.
export LC_ALL=C.UTF-8
start_app
x_line_is "1,234.5" "restart under C"
kroll; kroll
x_line_is "-2,500.25" "Z after the restart"
kroll; kroll
x_line_is "1,234.5" "X again after four rolls"
pass "a file written under de_DE reads back under C with its options"
# The full stop is C's own mark: following the locale again, which groups no digits.
kdisp; ktop 5
x_line_is "1234.5" "RDX. under C"
kshift; kexit
wait_exit "g EXIT under C"
if stored | grep -q '^Radix='; then fail "Radix still stored: $(stored)"; fi
stored | grep -qx 'Orrery.Stack\[0\]=1234\.5' || fail "X not stored with the point: $(stored)"
stored | grep -qx 'Orrery.Stack\[2\]=-2500\.25' || fail "Z not stored with the point: $(stored)"
stored | grep -qx 'DisplayAll=1' || fail "ALL not kept: $(stored)"
pass "choosing the locale's own mark removed Radix from the file"

# And back under de_DE: the file written under C reads with the comma locale.
export LC_ALL=de_DE.UTF-8
start_app
x_line_is "1.234,5" "restart under de_DE"
pass "a file written under C reads back under de_DE"
kshift; kexit
wait_exit "g EXIT under de_DE again"
echo "all display option checks passed"
