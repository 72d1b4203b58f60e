// TOrreryMain's creation sequence and the parts that hang off the window: the click thread and the
// About box, which is made when it is first needed.
#include "window/orrery_main.h"

#include "about/frm_about.h"
#include "lang/lang_component.h"
#include "lang/lang_event.h"
#include "lang/lang_manager.h"
#include "platform/locale_separators.h"
#include "platform/tone.h"
#include "settings/window_placement.h"
#include "shell/debug_trace.h"
#include "window/beep_thread.h"
#include "window/clipboard.h"
#include "window/dispatcher.h"
#include "window/display_panel.h"
#include "window/keyboard.h"
#include "window/menu_opening.h"
#include "window/menu_options.h"
#include "window/popup_menu.h"
#include "window/settings.h"
#include "window/window_drag.h"
#include "window/window_language.h"
#include "window/window_zoom.h"

#include <QCoreApplication>

namespace window {

// The creation sequence in its fixed order. What the window system needs for the window comes
// first: when the window shows as soon as it is placed, the rest is built while the window system
// maps it and the skin is painted on its own thread. No event is handled before the building ends,
// so the first frame shows the whole window.
void TOrreryMain::FormCreate(platform::ToneOutput& tone, std::string settingsPath,
                             const ShownWhenPlaced* shown)
{
    // The window's frame at the design size and position, and the engine with its defaults.
    CreateFrame();
    move(settings::DesignPosition);
    CreateEngine();
    // The settings file into the engine and the options; then the window as they have it: above
    // others or not, at its size, in its one place.
    m_settings = std::make_unique<TSettings>(*this, *m_calc, std::move(settingsPath));
    const settings::SettingsReadResult stored = m_settings->LoadSettings();
    const int zoom = PlaceStoredWindow(stored);
    if (shown) {
        setWindowTitle(shown->title);
        show();
    }
    // The controls, the pop-up menu, the click thread, which starts and waits (the sound server
    // is opened on that thread), and the dispatcher through which the window changes the keypad.
    CreateControls();
    if (isVisible()) ShowCreatedControls();
    m_menu = std::make_unique<TPopupMenu>(*this);
    m_menuOpening = std::make_unique<TMenuOpening>(*this, *m_menu);
    m_beepThread = std::make_unique<TBeepThread>(tone);
    m_dispatch = std::make_unique<TDispatcher>(*m_keypad, *m_display);
    // The parts that act on the window: keyboard, clipboard, options, dragging and zoom, then the
    // controls' and the menu's signals to them.
    m_keyboard = std::make_unique<TKeyboard>(
        *this, *m_dispatch, [this](THotSpot& key, keypad::BindingShift shift) { PressBoundKey(key, shift); });
    m_clipboard = std::make_unique<TClipboard>(*m_keypad, [this](const std::string& text) {
        m_dispatch->Run([&text](keypad::Keypad& k) { k.Paste(text); });
    });
    m_options = std::make_unique<TMenuOptions>(*this, *m_settings, *m_menu);
    m_drag = std::make_unique<TWindowDrag>(*this);
    m_zoom = std::make_unique<TWindowZoom>(*this, *m_settings, *imRoot, *m_display, *m_menu, m_corners);
    WireControls();
    WireMenu();
    // The rest of the stored state on the controls and the menu.
    ShowStoredState(stored, zoom);
    // From here on no error of the event loop opens a dialog.
    if (auto* application = dynamic_cast<TOrreryApplication*>(QCoreApplication::instance()))
        application->OnException = [this](const std::string& message) { AppException(message); };
    // The display shows the stored state. The soft-menu slots are the display's top-row keys and
    // menu labels, filled in slot order; leaving the menu applies the two-line layout and the
    // standard codes. The display is painted once, with all of it.
    m_dispatch->Run([](keypad::Keypad& k) {
        k.UpdateDisplay();
        k.ExitMenu();
    });
    // Once the first frame is out, the window system's copy of the window shows the skin; the
    // window keeps it packed for the parts that are painted again.
    connect(this, &TOrreryMain::FirstFrameShown, this, [this] { m_skin.Pack(); });
    // The sound device is opened on the click thread once the window shows, so that the first
    // press clicks as soon as any later one.
    connect(this, &TOrreryMain::FirstFrameShown, this, [this] {
        if (m_settings->Options().sound) m_beepThread->Prepare();
    });
}

void TOrreryMain::CreateEngine()
{
    // The engine with its defaults and the locale's separators, and the keypad that drives it; the
    // prompts start closed.
    m_calc = std::make_unique<engine::TOrreryCalc>();
    const platform::LocaleSeparators separators = platform::ReadLocaleSeparators();
    m_calc->Separators.decimal = separators.decimal;
    m_calc->Separators.thousands = separators.thousands;
    m_keypad = std::make_unique<keypad::Keypad>(*m_calc);
    m_keypad->Trace = [](const std::string& line) { shell::DebugTrace(QString::fromStdString(line)); };
}

int TOrreryMain::PlaceStoredWindow(const settings::SettingsReadResult& stored)
{
    // A complete reading applies the stored stay-on-top option; one cut short keeps the option it
    // started with. The window takes it with its creation.
    SetStayOnTop(*this, *m_settings, stored.complete ? *stored.stayOnTop : m_settings->Options().stayOnTop);
    // The size of the start, which the skin is painted at, then the window's one placement at it.
    const int zoom = StartZoomOf(*this, *m_settings);
    SizeWindow(*this, m_corners, zoom);
    m_skin.SetZoom(zoom);
    m_settings->PlaceWindow();
    return zoom;
}

void TOrreryMain::ShowStoredState(const settings::SettingsReadResult& stored, int zoom)
{
    // A complete reading shows the stored angle mode on the annunciator and the desktop shortcut's
    // check mark.
    if (stored.complete) {
        m_keypad->ShowStoredTrigMode();
        m_options->ShowDesktopShortcut();
    }
    if (!stored.hadSection) FirstStart();
    // The controls at the size the window has, and the check marks.
    m_zoom->ShowStartZoom(zoom);
    m_options->ShowStoredOptions();
}

void TOrreryMain::setVisible(bool visible)
{
    if (visible) m_closeStored = false;
    QWidget::setVisible(visible);
    // The skin is painted while the window system maps the window and asks for its first frame,
    // not while the window is being built: every thread of the program shares one heap, and
    // painting beside the building delayed the window's mapping by several milliseconds.
    if (visible) m_skin.Prepare(devicePixelRatioF());
}

void TOrreryMain::SkinPainted()
{
    if (m_firstFrameShown) return;
    m_firstFrameShown = true;
    QMetaObject::invokeMethod(this, &TOrreryMain::FirstFrameShown, Qt::QueuedConnection);
}

void TOrreryMain::FirstStart()
{
    // No settings were ever stored: a new installation gets its desktop shortcut once. A failure
    // must not stop the start; its message waits on the display.
    try {
        m_options->CreateDesktopShortcut();
    } catch (...) {
        m_calc->ErrorText = CurrentErrorMessage();
    }
    m_options->ShowDesktopShortcut();
}

about::TFrmAbout& TOrreryMain::AboutBox()
{
    if (FrmAbout) return *FrmAbout;
    // The box builds its text only when it is shown.
    FrmAbout = new about::TFrmAbout(this);
    FrmAbout->setObjectName(QStringLiteral("FrmAbout"));
    FrmAbout->ErrorHook = [this](const QString& message) { AppException(message.toStdString()); };
    // Its language component links to the window's manager as the box is made, and the captions
    // are translated at once (in build mode: recorded), not when the loop next runs: the box is
    // complete before it is first shown or read.
    if (lang::TLangManager* manager = m_language ? m_language->Manager() : nullptr) {
        FrmAbout->LangComponent1->setLanManager(manager);
        QCoreApplication::sendPostedEvents(FrmAbout->LangComponent1, lang::LM_TRANSLATE);
    }
    return *FrmAbout;
}

void TOrreryMain::ShowAboutBox()
{
    about::TFrmAbout& box = AboutBox();
    box.SetTextDefaults();
    box.SetIcon();
    box.BuildAboutText();
    box.ShowModal();
}

} // namespace window
