// TOrreryMain's creation sequence and the parts that hang off the window: the click thread, the
// desktop shortcut and the About box.
#include "window/orrery_main.h"

#include "about/frm_about.h"
#include "platform/locale_separators.h"
#include "platform/tone.h"
#include "shell/debug_trace.h"
#include "shell/desktop_shortcut.h"
#include "window/beep_thread.h"
#include "window/clipboard.h"
#include "window/dispatcher.h"
#include "window/display_panel.h"
#include "window/keyboard.h"
#include "window/popup_menu.h"
#include "window/settings.h"
#include "window/window_placement.h"
#include "window/zoom_fit.h"
#include "window/zoom_sizes.h"

#include <QAction>
#include <QCoreApplication>

namespace window {
namespace {

const QString ShortcutName = QStringLiteral("Orrery");
const QString ShortcutDescription = QStringLiteral("Orrery\r\nhttps://orrery.example.org");

bool DesktopShortcutExists()
{
    return shell::DesktopShortcutExists(ShortcutName, shell::CSIDL_DESKTOPDIRECTORY);
}

} // namespace

// The creation sequence in its fixed order, one numbered step after another.
void TOrreryMain::FormCreate(platform::ToneOutput& tone, std::filesystem::path settingsPath)
{
    CreateControls();
    m_menu = std::make_unique<TPopupMenu>(*this);
    move(DesignPosition);
    // 1. The click thread starts and waits; the sound server is opened on that thread.
    m_beepThread = std::make_unique<TBeepThread>(tone);
    // 2. The engine with its defaults and the locale's separators; the keypad that drives it, and
    // the dispatcher through which the window changes the keypad.
    m_calc = std::make_unique<engine::TOrreryCalc>();
    const platform::LocaleSeparators separators = platform::ReadLocaleSeparators();
    m_calc->Separators.decimal = separators.decimal;
    m_calc->Separators.thousands = separators.thousands;
    m_keypad = std::make_unique<keypad::Keypad>(*m_calc);
    m_keypad->Trace = [](const std::string& line) { shell::DebugTrace(QString::fromStdString(line)); };
    m_dispatch = std::make_unique<TDispatcher>(*m_keypad, *m_display);
    m_keyboard = std::make_unique<TKeyboard>(*this, *m_dispatch);
    m_clipboard = std::make_unique<TClipboard>(*m_keypad, [this](double value) {
        // Paste ignores the keypad's state: a number being keyed is replaced, a prompt stays pending.
        m_dispatch->Run([value](keypad::Keypad& k) {
            k.Calc().Push(value);
            k.UpdateDisplay();
        });
    });
    WireControls();
    WireMenu();
    // 3. to 5. Sound and StayOnTop start true, the prompts closed.
    m_keypad->FixPrompt = m_keypad->StoPrompt = m_keypad->RclPrompt = false;
    m_settings = std::make_unique<TSettings>(*this, *m_calc, std::move(settingsPath));
    // 6. and 7.
    const SettingsReadResult stored = m_settings->LoadSettings();
    if (stored.complete) ApplyStoredOptions(*stored.stayOnTop);
    if (!stored.hadSection) FirstStart();
    // The stored size, or a first start's, as far as the screen holds it, before the window is
    // first shown; the design size needs nothing.
    m_settings->Zoom = StartZoom(m_settings->StoredZoom, AvailableScreenArea());
    if (m_settings->Zoom != DesignZoom) {
        ApplyZoom();
        KeepOnScreen();
    }
    // 8. to 10.
    m_menu->mnSound->setChecked(m_settings->Sound);
    m_menu->mnStayOnTop->setChecked(m_settings->StayOnTop);
    DragOrigin = QPoint(-1, -1);
    UpdateDisplay();
    // 11. From here on no error of the event loop opens a dialog.
    if (auto* application = dynamic_cast<TOrreryApplication*>(QCoreApplication::instance()))
        application->OnException = [this](const std::string& message) { AppException(message); };
    // 12. and 13. The soft-menu slots are the display's top-row keys and menu labels, filled in
    // slot order; leaving the menu applies the two-line layout and the standard codes.
    m_dispatch->Run([](keypad::Keypad& k) { k.ExitMenu(); });
    // 14. The About box follows the first frame (SkinPainted): building its dialog and text
    // control costs more than the whole rest of the window. Connected first, so that whoever
    // else waits for the first frame finds the box in place.
    connect(this, &TOrreryMain::FirstFrameShown, this, &TOrreryMain::CreateAboutBox);
}

// The steps of a complete reading: the stored angle mode on the annunciator, the desktop
// shortcut's check mark and the stored stay-on-top option.
void TOrreryMain::ApplyStoredOptions(bool stayOnTop)
{
    m_dispatch->Run([](keypad::Keypad& k) { k.ShowStoredTrigMode(); });
    m_menu->mnShowOnDesktop->setChecked(DesktopShortcutExists());
    SetStayOnTop(stayOnTop);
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
    // Only ever created: a file of that name already on the desktop may be the user's own.
    try {
        shell::CreateDesktopShortcutIfAbsent(QCoreApplication::applicationFilePath(), ShortcutName,
                                             ShortcutDescription, shell::CSIDL_DESKTOPDIRECTORY);
    } catch (...) {
        m_calc->ErrorText = CurrentErrorMessage();
    }
    m_menu->mnShowOnDesktop->setChecked(DesktopShortcutExists());
}

void TOrreryMain::mnShowOnDesktopClick()
{
    shell::ToggleDesktopShortcut(QCoreApplication::applicationFilePath(), ShortcutName, ShortcutDescription,
                                 shell::CSIDL_DESKTOPDIRECTORY);
    m_menu->mnShowOnDesktop->setChecked(DesktopShortcutExists());
}

void TOrreryMain::CreateAboutBox()
{
    // Cheap: the box builds its text only when it is shown.
    if (FrmAbout) return;
    FrmAbout = new about::TFrmAbout(this);
    FrmAbout->setObjectName(QStringLiteral("FrmAbout"));
    FrmAbout->ErrorHook = [this](const QString& message) { AppException(message.toStdString()); };
}

void TOrreryMain::ShowAboutBox()
{
    CreateAboutBox();
    FrmAbout->SetTextDefaults();
    FrmAbout->SetIcon();
    FrmAbout->BuildAboutText();
    FrmAbout->ShowModal();
}

} // namespace window
