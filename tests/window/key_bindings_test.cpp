// The keyboard's bindings in the window: every PC key of the table does what a click on its key
// (under its shift) does and shows the key pressed while held; Escape never closes; Tab walks the
// keys in reading order with a ring, and Ctrl+Return presses the one that has the focus.
#include "keypad/key_bindings.h"
#include "tests/window/window_fixture.h"

#include <QApplication>
#include <QTest>

#include <cctype>

namespace {

using keypad::BindingShift;
using keypad::NamedKey;
using keypad::PcKeyBinding;

// The key event that types a binding, as the toolkit delivers it.
struct Typed
{
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers;
};

Typed TypedKey(const PcKeyBinding& b)
{
    // Function keys are found by offset: the value two above NamedKey::F1 gives Qt::Key_F1 + 2,
    // which is F3. So the enum has to keep its function keys consecutive and in Qt's order, and
    // any further named key needs a branch of its own, as Escape has.
    if (b.key != NamedKey::None) {
        const Qt::Key key =
            b.key == NamedKey::Escape
                ? Qt::Key_Escape
                : Qt::Key(Qt::Key_F1 + (static_cast<int>(b.key) - static_cast<int>(NamedKey::F1)));
        return {key, {}, Qt::NoModifier};
    }
    // Return and Backspace are taken out first because Qt gives them their own key codes. The rule
    // for printable characters below would turn '\r' into key 13, which is not Qt::Key_Return.
    const char c = static_cast<char>(b.character);
    if (c == '\r') return {Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier};
    if (c == '\b') return {Qt::Key_Backspace, QStringLiteral("\b"), Qt::NoModifier};
    // An 'e' becomes Key_E with the text "e" and no modifier, an 'E' the same key with Shift. Only
    // capitals get Shift; a '*' is sent without it. The casts to unsigned char are needed because
    // the cctype functions are undefined for negative values.
    const bool upper = std::isupper(static_cast<unsigned char>(c));
    // Qt's keys for printable ASCII are the characters' codes, capitals for letters.
    return {Qt::Key(std::toupper(static_cast<unsigned char>(c))), QString(QChar(c)),
            upper ? Qt::ShiftModifier : Qt::NoModifier};
}

// What a person sees of the calculator after a key.
struct Seen
{
    std::string x, y, trig;
    // Compared exactly, without a tolerance. That works because both windows carry out the same
    // operations from the same numbers; a NaN would make a state unequal even to itself.
    std::array<double, 4> stack;
    bool g, f, menu;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by its name and argument type and prints both states with it when the
// comparison fails.
void PrintTo(const Seen& s, std::ostream* out)
{
    *out << "X line \"" << s.x << "\", Y line \"" << s.y << "\", angle \"" << s.trig << "\", stack "
         << s.stack[0] << " " << s.stack[1] << " " << s.stack[2] << " " << s.stack[3] << (s.g ? ", g" : "")
         << (s.f ? ", f" : "") << (s.menu ? ", menu shown" : "");
}

// The menu counts as shown when its first label is visible. A child widget is visible only while
// its window is, so a window must be shown before its state is read here.
Seen SeenOn(window::TOrreryMain& w)
{
    return {w.Display().lbDisplay->text().toStdString(),
            w.Display().lbYDisplay->text().toStdString(),
            w.Display().lbTrig->text().toStdString(),
            w.Calc().Stack,
            w.Keypad().IsShifted(),
            w.Keypad().IsFShifted(),
            w.Display().MenuLabels[0]->isVisible()};
}

// Takes the window as an argument because the comparison test has two of them. A failed assertion
// leaves only this function, not the test that called it.
void Click(window::TOrreryMain& w, const char* name)
{
    window::THotSpot* key = w.HotSpot(name);
    ASSERT_NE(key, nullptr) << name;
    QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
}

// The state both windows start from: a stack whose X every function takes, and optionally the
// angle menu, so that the top-row keys carry its items.
void Prepare(window::TOrreryMain& w, bool angleMenu)
{
    // The stack is written directly, so the display has to be refreshed by hand. LastX differs
    // from all four stack values, so a key that fetches it changes what is seen.
    w.Calc().Stack = {0.5, 3, 4, 5};
    w.Calc().LastX = 7;
    w.UpdateDisplay();
    // The menu is opened after the refresh and with clicks, g and then CHS, so that both windows
    // reach it in the same way.
    if (angleMenu) {
        Click(w, "imG");
        Click(w, "imChs");
    }
}

struct BindingCase
{
    std::size_t row;
    bool angleMenu;
};

void PrintTo(const BindingCase& c, std::ostream* out)
{
    *out << keypad::PcKeyName(keypad::PcKeyBindings()[c.row]) << (c.angleMenu ? " in the angle menu" : "");
}

class KeyBindingTest : public WindowTest, public ::testing::WithParamInterface<BindingCase>
{
};

// Two windows start from the same state. One gets the PC key, the other the clicks that the
// binding stands for, and afterwards both must show the same. No expected value is written down
// per key, so a new row in the table is tested without a change here.
TEST_P(KeyBindingTest, TypesWhatAClickOnItsKeyDoes)
{
    const PcKeyBinding& binding = keypad::PcKeyBindings()[GetParam().row];
    const std::string spotName(binding.hotSpot);
    // The tone is declared before the window that is built on it, so it is destroyed after it. The
    // second window has a settings file of its own and cannot disturb the first one's.
    RecordingTone otherTone;
    window::TOrreryMain clicked(otherTone, settingsFile().parent_path() / "clicked.ini");
    clicked.show();
    Prepare(*m_window, GetParam().angleMenu);
    Prepare(clicked, GetParam().angleMenu);

    const Typed typed = TypedKey(binding);
    // The event goes to the window and not to the key's widget, because a binding has to work
    // without the key having the focus.
    QTest::sendKeyEvent(QTest::Press, m_window.get(), typed.key, typed.text, typed.modifiers);
    // Classic bindings are not held to showing the key pressed. The check after the release covers
    // them too: no key may stay down.
    if (!binding.classic) {
        EXPECT_TRUE(spot(spotName.c_str())->IsPressed()) << "shown pressed while the PC key is down";
    }
    QTest::sendKeyEvent(QTest::Release, m_window.get(), typed.key, typed.text, typed.modifiers);
    EXPECT_FALSE(spot(spotName.c_str())->IsPressed());

    // The clicked window needs the shift as a separate click before the key; the PC key has to
    // bring about both in one stroke. A binding with neither shift gets the plain click alone.
    if (binding.shift == BindingShift::G) Click(clicked, "imG");
    if (binding.shift == BindingShift::F) Click(clicked, "imF");
    Click(clicked, spotName.c_str());
    EXPECT_EQ(SeenOn(*m_window), SeenOn(clicked));
    EXPECT_TRUE(m_window->isVisible());
}

// Each row is listed twice, first for the plain keyboard and then with the angle menu open, so a
// table of 40 rows gives 80 cases.
std::vector<BindingCase> AllBindings()
{
    std::vector<BindingCase> cases;
    for (bool menu : {false, true})
        for (std::size_t row = 0; row < keypad::PcKeyBindings().size(); ++row)
            cases.push_back({row, menu});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Window, KeyBindingTest, ::testing::ValuesIn(AllBindings()), [](const auto& info) {
    const PcKeyBinding& b = keypad::PcKeyBindings()[info.param.row];
    // GoogleTest accepts only letters, digits and underscores in these names and wants each to be
    // unique. A character is therefore named by its code, '+' as Char43, and the suffix keeps a
    // row's two cases apart.
    std::string name = b.key != NamedKey::None ? keypad::PcKeyName(b) : "Char" + std::to_string(b.character);
    return name + (info.param.angleMenu ? "InAngleMenu" : "");
});

void Type(QWidget* window, Qt::Key key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {})
{
    QTest::sendKeyEvent(QTest::Press, window, key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, window, key, text, modifiers);
}

TEST_F(WindowTest, EscapeLeavesMenusAndPromptsButNeverCloses)
{
    clicks({"imG", "imChs"});
    ASSERT_TRUE(m_window->Display().MenuLabels[0]->isVisible());
    Type(m_window.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_window->Display().MenuLabels[0]->isVisible());

    // Escape drops the prompt but keeps the 4, now as a finished number. The 1 that follows starts
    // a new entry, "1_", and does not continue the old one to "41_".
    clicks({"im4", "imSTO"});
    ASSERT_EQ(xLine(), "STO _");
    Type(m_window.get(), Qt::Key_Escape);
    EXPECT_EQ(xLine(), "4.000000000");
    click("im1"); // the prompt is gone: 1 is keyed, not a register
    EXPECT_EQ(xLine(), "1_");

    // Read before the prompt opens, so that a 3 still taken as the digit count would show as a
    // difference at the end.
    const int digits = m_window->Calc().FixLen;
    clicks({"imG", "imEex"});
    ASSERT_EQ(m_window->Display().MenuLabels[0]->Tag, keypad::KeyFix);
    clickLabel(m_window->Display().MenuLabels[0]);
    ASSERT_EQ(xLine(), "FIX _");
    Type(m_window.get(), Qt::Key_Escape);
    click("im3");
    EXPECT_EQ(m_window->Calc().FixLen, digits) << "the digit after Escape is no digit count";

    // With g pending, Escape may only clear the shift; the window has to stay open.
    click("imG");
    Type(m_window.get(), Qt::Key_Escape);
    EXPECT_TRUE(m_window->isVisible()) << "g and Escape closed the calculator";
    EXPECT_FALSE(m_window->IsShifted());
}

// The keys Tab visits from the window itself, until it comes back there, in the given direction.
std::vector<QWidget*> TabWalk(QWidget* window, bool forward)
{
    std::vector<QWidget*> visited;
    window->setFocus();
    // The walk normally ends when the focus is back on the window, which is not recorded. The
    // limit of 100 steps ends it if the focus never returns; the size checks of the callers then
    // fail.
    for (int i = 0; i < 100; ++i) {
        // Each stroke goes to the widget that has the focus at that moment, as a real one would.
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the backward walk sends
        // that.
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* now = QApplication::focusWidget();
        if (now == window || now == nullptr) break;
        visited.push_back(now);
    }
    return visited;
}

TEST_F(WindowTest, TabWalksTheKeysInReadingOrderAndShiftTabBack)
{
    const std::vector<QWidget*> forward = TabWalk(m_window.get(), true);
    // The expected number is counted from the window's own hot spots, so adding a key needs no new
    // number here.
    std::size_t keys = 0;
    for (window::THotSpot* s : m_window->findChildren<window::THotSpot*>())
        if (s->Entry().role != window::HotSpotRole::About) ++keys;
    ASSERT_EQ(forward.size(), keys) << "every key once, no hidden menu label";
    EXPECT_EQ(forward.front(), spot("imF"));
    // The first key is fixed by the check above, so the order of cells is compared from the third
    // entry against the second. After row 2, column 3 may come row 2, column 4 or row 3, column 0,
    // but not row 2, column 2.
    for (std::size_t i = 2; i < forward.size(); ++i) {
        const window::KeyCell& before = static_cast<window::THotSpot*>(forward[i - 1])->Entry().cell;
        const window::KeyCell& now = static_cast<window::THotSpot*>(forward[i])->Entry().cell;
        EXPECT_TRUE(now.row > before.row || (now.row == before.row && now.column > before.column))
            << forward[i]->objectName().toStdString() << " after "
            << forward[i - 1]->objectName().toStdString();
    }
    // Shift+Tab starts from the window too and meets the last key first, so its list has to be
    // reversed before it can equal the forward one.
    std::vector<QWidget*> backward = TabWalk(m_window.get(), false);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);

    clicks({"imG", "imChs"}); // the angle menu: its shown labels come first, in slot order
    std::vector<QWidget*> shown;
    for (window::TDisplayLabel* label : m_window->Display().MenuLabels)
        if (label->isVisible()) shown.push_back(label);
    ASSERT_FALSE(shown.empty());
    const std::vector<QWidget*> inMenu = TabWalk(m_window.get(), true);
    // This has to stop the test on a mismatch: the next line takes the first shown.size() entries
    // and would run past the end of a shorter list.
    ASSERT_EQ(inMenu.size(), shown.size() + keys);
    EXPECT_EQ(std::vector<QWidget*>(inMenu.begin(), inMenu.begin() + static_cast<long>(shown.size())), shown);
}

TEST_F(WindowTest, FocusedKeyShowsARingAndCtrlReturnPressesIt)
{
    window::THotSpot* seven = spot("im7");
    const QImage plain = shotOf(seven);
    seven->setFocus(Qt::TabFocusReason);
    EXPECT_NE(shotOf(seven), plain) << "no ring around the focused key";
    // Sent to the key itself, since it acts on the focus. Control sets it apart from a plain
    // Return, which is the calculator's Enter.
    QTest::sendKeyEvent(QTest::Press, seven, Qt::Key_Return, QStringLiteral("\r"), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, seven, Qt::Key_Return, QStringLiteral("\r"), Qt::ControlModifier);
    // The result is polled because the press may take effect only once the event loop has run.
    QTRY_COMPARE(xLine(), std::string("7_"));
    m_window->setFocus();
    EXPECT_EQ(shotOf(seven), plain) << "the ring stays after the focus left";

    clicks({"imG", "imChs"});
    // A menu label answers Ctrl+Return as a key does; the second item of the angle menu switches
    // to radians.
    window::TDisplayLabel* rad = m_window->Display().MenuLabels[1];
    rad->setFocus(Qt::TabFocusReason);
    QTest::sendKeyEvent(QTest::Press, rad, Qt::Key_Return, QStringLiteral("\r"), Qt::ControlModifier);
    QTRY_COMPARE(m_window->Display().lbTrig->text(), QString("rad"));
}

TEST_F(WindowTest, EveryKeysTipNamesItsFunctionsAndItsPcKeys)
{
    for (const window::HotSpotEntry& entry : window::HotSpotTable()) {
        if (entry.role == window::HotSpotRole::About || entry.role == window::HotSpotRole::PaintedOnly)
            continue;
        const QString tip = spot(entry.name)->toolTip();
        for (const char* legend : {entry.legend, entry.gLegend, entry.fLegend}) {
            // Legends are looked for on real keys only. An absent one is an empty string and not a
            // null pointer, since its first character is read here.
            if (entry.role != window::HotSpotRole::Key || !*legend) continue;
            EXPECT_TRUE(tip.contains(QString::fromUtf8(legend))) << entry.name << ": " << tip.toStdString();
        }
        bool bound = false;
        // A key may have several bindings, and its tip has to name each of them; a key without one
        // fails after the loop.
        for (const PcKeyBinding& b : keypad::PcKeyBindings()) {
            if (b.hotSpot != entry.name) continue;
            bound = true;
            EXPECT_TRUE(tip.contains(QString::fromStdString(keypad::PcKeyName(b))))
                << entry.name << " does not name " << keypad::PcKeyName(b) << ": " << tip.toStdString();
        }
        EXPECT_TRUE(bound) << entry.name << " has no PC key";
    }
    // A shifted function without a key of its own is reached through the shift's key.
    EXPECT_TRUE(spot("im1")->toolTip().contains("F then 1")) << spot("im1")->toolTip().toStdString();
}

} // namespace
