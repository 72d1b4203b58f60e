// TOrreryMain's creation sequence, its settings and the parts that hang off the window: the click
// thread, the desktop shortcut and the About box.
#include "window/orrery_main.h"

#include "about/frm_about.h"
#include "platform/locale_separators.h"
#include "platform/tone.h"
#include "shell/debug_trace.h"
#include "shell/desktop_shortcut.h"
#include "window/beep_thread.h"
#include "window/settings_file.h"
#include "window/window_placement.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace window {
namespace {

const QString ShortcutName = QStringLiteral("Orrery");
const QString ShortcutDescription = QStringLiteral("Orrery\r\nhttps://orrery.example.org");

std::filesystem::path ExecutablePath()
{
    return std::filesystem::path(QCoreApplication::applicationFilePath().toStdString());
}

bool PlacesOwnWindow()
{
    // A Wayland compositor neither tells a client where its window is nor lets it choose.
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

} // namespace

TOrreryMain::TOrreryMain() : TOrreryMain(platform::systemTone(), SettingsPathFor(ExecutablePath())) {}

// The creation sequence in its fixed order, one numbered step after another.
void TOrreryMain::FormCreate(platform::ToneOutput& tone, std::filesystem::path settingsPath)
{
    CreateControls();
    CreateMenu();
    move(517, 169);
    // 1. The click thread starts and waits; the sound server is opened on that thread.
    m_beepThread = std::make_unique<TBeepThread>(tone);
    // 2. The engine with its defaults and the locale's separators; the keypad that drives it.
    m_calc = std::make_unique<engine::TOrreryCalc>();
    const platform::LocaleSeparators separators = platform::ReadLocaleSeparators();
    m_calc->Separators.decimal = separators.decimal;
    m_calc->Separators.thousands = separators.thousands;
    m_keypad = std::make_unique<keypad::Keypad>(*m_calc);
    m_keypad->Trace = [](const std::string& line) { shell::DebugTrace(QString::fromStdString(line)); };
    // 3. to 5.
    Sound = true;
    m_keypad->FixPrompt = m_keypad->StoPrompt = m_keypad->RclPrompt = false;
    SettingsPath = std::move(settingsPath);
    StayOnTop = true;
    // 6. and 7.
    if (!LoadSettings()) FirstStart();
    // 8. to 10.
    mnSound->setChecked(Sound);
    mnStayOnTop->setChecked(StayOnTop);
    DragOrigin = QPoint(-1, -1);
    UpdateDisplay();
    // 11. From here on no error of the event loop opens a dialog.
    if (auto* application = dynamic_cast<TOrreryApplication*>(QCoreApplication::instance()))
        application->OnException = [this](const std::string& message) { AppException(message); };
    // 12. and 13. The soft-menu slots are TopRowKeys and MenuLabels, filled in slot order by
    // CreateControls; leaving the menu applies the two-line layout and the standard codes.
    m_keypad->ExitMenu();
    RenderDisplay();
    // 14. The About box follows the first frame (SkinPainted): building its dialog and text
    // control costs more than the whole rest of the window. Connected first, so that whoever
    // else waits for the first frame finds the box in place.
    connect(this, &TOrreryMain::FirstFrameShown, this, &TOrreryMain::CreateAboutBox);
}

void TOrreryMain::setVisible(bool visible)
{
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
    mnShowOnDesktop->setChecked(shell::DesktopShortcutExists(ShortcutName, shell::CSIDL_DESKTOPDIRECTORY));
}

bool TOrreryMain::LoadSettings()
{
    WindowSettings stored;
    stored.left = x();
    stored.top = y();
    stored.sound = Sound;
    stored.stayOnTop = StayOnTop;
    const SettingsReadResult result = ReadSettings(SettingsPath, stored, *m_calc);
    m_storedPosition = QPoint(stored.left, stored.top);
    if (PlacesOwnWindow()) {
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens())
            screens << screen->geometry();
        const QScreen* primary = QGuiApplication::primaryScreen();
        const QRect available = primary ? primary->availableGeometry() : QRect();
        move(screens.isEmpty() ? m_storedPosition
                               : ReachablePosition(m_storedPosition, size(), screens, available));
    }
    Sound = stored.sound;
    if (result.complete) {
        m_keypad->ShowStoredTrigMode();
        mnShowOnDesktop->setChecked(
            shell::DesktopShortcutExists(ShortcutName, shell::CSIDL_DESKTOPDIRECTORY));
        SetStayOnTop(result.stayOnTop.value_or(StayOnTop));
    }
    return result.hadSection;
}

QPoint TOrreryMain::SavedPosition() const
{
    return PlacesOwnWindow() ? pos() : m_storedPosition;
}

void TOrreryMain::SaveSettings()
{
    WindowSettings current;
    const QPoint at = SavedPosition();
    current.left = at.x();
    current.top = at.y();
    current.sound = Sound;
    current.stayOnTop = StayOnTop;
    WriteSettings(SettingsPath, current, *m_calc);
}

void TOrreryMain::mnShowOnDesktopClick()
{
    shell::ToggleDesktopShortcut(QCoreApplication::applicationFilePath(), ShortcutName, ShortcutDescription,
                                 shell::CSIDL_DESKTOPDIRECTORY);
    mnShowOnDesktop->setChecked(shell::DesktopShortcutExists(ShortcutName, shell::CSIDL_DESKTOPDIRECTORY));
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
