// What assistive technologies see and do: keys, soft-menu labels and the f shift control are push
// buttons whose press action clicks them; the display's lines are text.
#include "tests/window/window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Reaches the window's controls through Qt's accessibility interfaces, as a screen reader does,
// and compares roles, names, states and actions with what the widgets show. Press() fires a
// control's press action, and the key is still down when it returns, so effects are awaited with
// the QTRY macros, which run the event loop. The later tests look from above: at the children the
// window lists, at the focus, and at the application's own list of pop-up menus.
QAccessibleInterface* Accessible(QWidget* control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    EXPECT_NE(face, nullptr) << control->objectName().toStdString();
    return face;
}

void Press(QWidget* control)
{
    QAccessibleInterface* face = Accessible(control);
    // A failed ASSERT_ leaves this helper and not the calling test, which goes on and fails at its
    // next check.
    ASSERT_NE(face->actionInterface(), nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

TEST_F(WindowTest, EveryKeyIsAPushButtonNamedByItsLegendWithAPressAction)
{
    for (window::THotSpot* key : m_window->findChildren<window::THotSpot*>()) {
        QAccessibleInterface* face = Accessible(key);
        EXPECT_EQ(face->role(), QAccessible::Button) << key->objectName().toStdString();
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(key->Entry().legend));
        ASSERT_NE(face->actionInterface(), nullptr);
        EXPECT_TRUE(
            face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // The name is the key's plain legend and the description its g-shifted function: here y with a
    // raised x (U+02E3), and % behind g.
    QAccessibleInterface* power = Accessible(spot("imSum"));
    EXPECT_EQ(power->text(QAccessible::Name), QString::fromUtf8("y\u02E3"));
    EXPECT_EQ(power->text(QAccessible::Description), "g: %");
}

TEST_F(WindowTest, PressActionPerformsTheKeyAsAClickDoes)
{
    Press(spot("im7"));
    // Has to come before any QTRY macro: those run the event loop, in which the press ends.
    EXPECT_TRUE(spot("im7")->IsPressed()) << "the press shows while it lasts";
    QTRY_COMPARE(xLine(), std::string("7_"));
    EXPECT_FALSE(spot("im7")->IsPressed());
    // Waits up to two seconds for at least two recorded tones, since they are played on another
    // thread.
    EXPECT_TRUE(m_tone.waitFor(2, 2s)) << "and clicks";
    Press(spot("imEnter"));
    QTRY_COMPARE(yLine(), std::string("7.000000000"));
    Press(spot("imG"));
    // The shift must have arrived before the next press, or imClose would not be taken as its g
    // function.
    QTRY_VERIFY(m_window->IsShifted());
    Press(spot("imClose")); // g EXIT: stores the settings and closes, as a click does
    QTRY_VERIFY(!m_window->isVisible());
    EXPECT_TRUE(std::filesystem::exists(settingsFile()));
}

TEST_F(WindowTest, SoftMenuLabelsArePressableWhileShownAndTheAngleAnnunciatorArmsF)
{
    clicks({"imG", "imChs"}); // the angle menu
    window::TDisplayLabel* rad = m_window->Display().MenuLabels[1];
    // Kept for the whole test: its state is read afresh at each call, so the same interface first
    // describes a shown label and later a hidden one.
    QAccessibleInterface* face = Accessible(rad);
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(face->text(QAccessible::Name), "RAD");
    Press(rad);
    QTRY_COMPARE(m_window->Display().lbTrig->text(), QString("rad"));
    // Choosing an angle mode closes the menu, which hides the label.
    ASSERT_FALSE(rad->isVisible());
    EXPECT_TRUE(face->state().invisible);
    // Back to degrees, where the annunciator is empty; otherwise a second RAD taking effect would
    // change nothing and go unnoticed.
    clicks({"imG", "im7"}); // degrees again; the hidden label still carries RAD's code
    ASSERT_EQ(m_window->Display().lbTrig->text(), "");
    Press(rad); // a hidden label takes no clicks, from the mouse or from here
    // Nothing is expected to happen, so there is no condition to poll for; the fixed wait gives a
    // wrongly accepted press time to show.
    QTest::qWait(200);
    EXPECT_EQ(m_window->Display().lbTrig->text(), "");

    window::TDisplayLabel* trig = m_window->Display().lbTrig;
    EXPECT_EQ(Accessible(trig)->role(), QAccessible::Button);
    // In degrees the label's text is empty, so its accessible name has to come from somewhere
    // other than the text.
    EXPECT_EQ(Accessible(trig)->text(QAccessible::Name), "f shift");
    Press(trig);
    QTRY_VERIFY(m_window->Keypad().IsFShifted());
}

TEST_F(WindowTest, DisplayLinesAreReadAsText)
{
    // Leaves an entry in progress, "2_", on the X line and the finished 4 on the Y line, so both
    // kinds of text are read.
    clicks({"im4", "imEnter", "im2"});
    for (window::TDisplayLabel* line : {m_window->Display().lbDisplay, m_window->Display().lbYDisplay}) {
        QAccessibleInterface* face = Accessible(line);
        EXPECT_EQ(face->role(), QAccessible::StaticText);
        EXPECT_EQ(face->text(QAccessible::Name), line->text());
        QAccessibleTextInterface* text = face->textInterface();
        ASSERT_NE(text, nullptr) << line->objectName().toStdString();
        EXPECT_EQ(text->characterCount(), line->text().size());
        EXPECT_EQ(text->text(0, text->characterCount()), line->text());
    }
    // The end offset is exclusive: 0 to 2 covers both characters, the digit and the cursor.
    EXPECT_EQ(Accessible(m_window->Display().lbDisplay)->textInterface()->text(0, 2), "2_");
    EXPECT_EQ(Accessible(m_window->Display().lbYDisplay)->text(QAccessible::Description),
              "the Y line of the display");
}

} // namespace

namespace {

TEST_F(WindowTest, WindowIsAFrameNamedAfterTheProgramListingOnlyWhatShows)
{
    QAccessibleInterface* frame = Accessible(m_window.get());
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), "Orrery");
    // Walks the frame's children and returns their objects, checking on the way that each has a
    // name, is visible, overlaps the frame on the screen and is found again at its own index. It
    // runs once per state of the window, because the list changes with what shows.
    auto listed = [frame] {
        std::vector<QObject*> objects;
        for (int i = 0; i < frame->childCount(); ++i) {
            QAccessibleInterface* child = frame->child(i);
            EXPECT_NE(child, nullptr) << i;
            // ASSERT_ macros need a function that returns void, so a null child is reported above
            // and then stepped over.
            if (!child) continue;
            EXPECT_EQ(frame->indexOfChild(child), i);
            EXPECT_FALSE(child->text(QAccessible::Name).isEmpty())
                << child->object()->objectName().toStdString();
            EXPECT_FALSE(child->state().invisible) << child->object()->objectName().toStdString();
            EXPECT_TRUE(child->rect().intersects(frame->rect()))
                << child->object()->objectName().toStdString();
            objects.push_back(child->object());
        }
        return objects;
    };
    const std::vector<QObject*> plain = listed();
    for (window::THotSpot* key : m_window->findChildren<window::THotSpot*>()) {
        const bool outside = key->Entry().role == window::HotSpotRole::About;
        // The left side is true when the key is missing. An ordinary key must give false against
        // true, so it has to be listed; the About spot must give true against false, so it has to
        // be absent.
        EXPECT_NE(std::find(plain.begin(), plain.end(), key) == plain.end(), !outside)
            << key->objectName().toStdString();
    }
    window::TDisplayLabel* slot1 = m_window->Display().MenuLabels[0];
    EXPECT_EQ(std::find(plain.begin(), plain.end(), slot1), plain.end()) << "a hidden menu label is listed";
    clicks({"imG", "imChs"});
    // The list is taken again, as the one from before the menu opened cannot contain the label.
    const std::vector<QObject*> inMenu = listed();
    EXPECT_NE(std::find(inMenu.begin(), inMenu.end(), slot1), inMenu.end())
        << "a shown menu label is missing";
}

TEST_F(WindowTest, KeysAndShownMenuLabelsAreFocusableAndSayWhenTheyAreFocused)
{
    // The menu has to be open, because the first label is tested together with the keys and is
    // hidden without it.
    clicks({"imG", "imChs"});
    std::vector<QWidget*> controls{m_window->Display().MenuLabels[0]};
    for (window::THotSpot* key : m_window->findChildren<window::THotSpot*>())
        if (key->Entry().role != window::HotSpotRole::About) controls.push_back(key);
    for (QWidget* control : controls) {
        QAccessibleInterface* face = Accessible(control);
        EXPECT_TRUE(face->state().focusable) << control->objectName().toStdString();
        // Checked before setFocus(), so that the true below is known to come from that call.
        EXPECT_FALSE(face->state().focused) << control->objectName().toStdString();
        control->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(face->state().focused) << control->objectName().toStdString();
    }
}

TEST_F(WindowTest, ThePopUpMenuIsListedByTheApplicationWhileItShows)
{
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    ASSERT_NE(app, nullptr);
    // Counts the pop-up menus among the application's children, and checks that each has a name
    // and that its index leads back to it.
    auto menus = [app] {
        int count = 0;
        for (int i = 0; i < app->childCount(); ++i) {
            QAccessibleInterface* child = app->child(i);
            if (child && child->role() == QAccessible::PopupMenu) {
                EXPECT_EQ(app->indexOfChild(child), i);
                EXPECT_FALSE(child->text(QAccessible::Name).isEmpty());
                ++count;
            }
        }
        return count;
    };
    EXPECT_EQ(menus(), 0);
    // PopupAt() is given screen coordinates, hence the mapping from a point inside the window.
    m_window->Menu().PopupAt(m_window->mapToGlobal(QPoint(20, 20)));
    QTRY_VERIFY(m_window->Menu().PopupMenu1()->isVisible());
    EXPECT_EQ(menus(), 1);
    m_window->Menu().PopupMenu1()->hide();
    // No waiting here: hide() takes effect at once, and the list must follow it immediately.
    EXPECT_EQ(menus(), 0);
}

} // namespace
