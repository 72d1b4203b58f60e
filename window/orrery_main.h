// TOrreryMain, the calculator window: the skin with its hot spots and the display. It owns the
// window's parts (display, pop-up menu and its options, dragging, zoom, keyboard, clipboard,
// settings, click thread, engine and keypad) and wires the controls' signals to them; every change
// of the keypad goes through its dispatcher, which repaints the display.
#pragma once

#include "engine/orrery_calc.h"
#include "keypad/key_bindings.h"
#include "keypad/keypad.h"
#include "window/error_hook.h"
#include "window/skin_painter.h"
#include "window/window_shape.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

namespace platform {
class ToneOutput;
}

namespace about {
class TFrmAbout;
}

namespace lang {
class TLangManager;
}

namespace settings {
struct SettingsReadResult;
}

namespace window {

class TBeepThread;
class TClipboard;
class TDispatcher;
class TDisplayPanel;
class THotSpot;
class TKeyboard;
class TMenuOpening;
class TMenuOptions;
class TPopupMenu;
class TSettings;
class TSkinImage;
class TWindowDrag;
class TWindowLanguage;
class TWindowZoom;

class TOrreryMain : public QWidget
{
    Q_OBJECT
  public:
    // Runs the creation sequence (FormCreate); the window stays hidden until shown. It clicks
    // through `tone`, which must outlive the window, and keeps its settings in `settingsPath`.
    TOrreryMain(platform::ToneOutput& tone, std::string settingsPath);
    // The window of a start: titled `title`, it is shown as soon as its size, place and stay-on-top
    // state are known, so that the window system maps it while the rest is built. Nothing of it
    // is painted before the event loop runs, and by then it is whole.
    struct ShownWhenPlaced
    {
        QString title;
    };
    TOrreryMain(platform::ToneOutput& tone, std::string settingsPath, const ShownWhenPlaced& shown);
    ~TOrreryMain() override;

    // Runs one entry from the event loop; any error it raises goes to the error hook instead of
    // crossing Qt's event loop.
    template <class Action> void Guarded(Action&& action) noexcept
    {
        try {
            action();
        } catch (...) {
            AppException(CurrentErrorMessage());
        }
    }
    // The error hook: the message (or "Invalid Data" for a floating one) on both display lines.
    void AppException(const std::string& message) noexcept;

    // The display refresh through the dispatcher.
    void UpdateDisplay();
    bool IsShifted() const { return m_keypad->IsShifted(); }
    keypad::Keypad& Keypad() { return *m_keypad; }
    engine::TOrreryCalc& Calc() { return *m_calc; }

    // The About box, owned by the window; made hidden when it is first needed, with its captions
    // in the window's language: its dialog and text control cost more memory than the rest of the
    // window, and most runs never show it.
    about::TFrmAbout& AboutBox();

    // Shows the window in the stored language, else the desktop's, from the language files of
    // `folder`, and offers the languages in the pop-up menu; once the manager is gone the window
    // keeps the texts it shows.
    void UseLanguages(lang::TLangManager& manager, const QString& folder);

    // Stores the settings as the close key does, once for each time the window closes, however
    // that close came about (the close key, the window manager, a signal, the end of the session).
    void StoreOnClose();
    // Ends a number being keyed before the state is stored for good (close, end of session).
    void EndEntryForStore();

    // Showing the window also starts painting its skin, on a thread of its own.
    void setVisible(bool visible) override;
    THotSpot* HotSpot(const char* name) const;

    // The parts.
    TDisplayPanel& Display() { return *m_display; }
    TPopupMenu& Menu() { return *m_menu; }
    TSettings& Settings() { return *m_settings; }
    TWindowDrag& Drag() { return *m_drag; }
    TWindowZoom& WindowZoom() { return *m_zoom; }
    TMenuOptions& MenuOptions() { return *m_options; }
    TWindowLanguage* Language() { return m_language.get(); } // null until UseLanguages

    // Controls, named as the design names them.
    TSkinImage* imRoot = nullptr;
    about::TFrmAbout* FrmAbout = nullptr; // null until AboutBox() first makes it

  signals:
    // The window's first frame has been painted; queued, so it arrives once the frame is out.
    void FirstFrameShown();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    // The creation sequence (start_up.cpp), step by step; `shown` when the window shows as soon as
    // it is placed.
    void FormCreate(platform::ToneOutput& tone, std::string settingsPath, const ShownWhenPlaced* shown);
    void CreateFrame();
    void CreateEngine();
    int PlaceStoredWindow(const settings::SettingsReadResult& stored);
    void CreateControls();
    void ShowCreatedControls();
    void WireControls();
    void WireMenu();
    void ShowStoredState(const settings::SettingsReadResult& stored, int zoom);
    void FirstStart();
    // The keys for the keyboard (window/keyboard_keys.cpp): a PC key bound to a calculator key
    // presses it under the binding's shift; the keys' tool tips; Tab's reading order.
    void PressBoundKey(THotSpot& key, keypad::BindingShift shift);
    void SetUpKeyboardReach();

    // The handlers of the controls: a key's press and release (X and Y relative to the key), the
    // close key, the shift controls and the About control.
    void imMouseDown(THotSpot* sender, Qt::MouseButton button, int x, int y);
    void imMouseUp(THotSpot* sender, Qt::MouseButton button, int x, int y);
    // A key's picture back up after a press, whatever its release does.
    void ShowKeyUp(THotSpot* sender);
    void KeyClick(int tag);
    void imCloseClick(QObject* sender);
    void lbFClick(QObject* sender);
    void ShowAboutBox();
    // The desktop's announcements of changed settings (locale, theme) store the settings.
    void SystemSettingsChanged();
    // After each paint of the skin; the first one announces FirstFrameShown.
    void SkinPainted();
    // A slot that runs its handler guarded, for a control's signal.
    template <class Handler> auto GuardedSlot(Handler handler)
    {
        return [this, handler](auto... args) { Guarded([&] { handler(args...); }); };
    }

    TSkin m_skin;
    std::unique_ptr<TDisplayPanel> m_display;
    std::unique_ptr<TPopupMenu> m_menu;
    std::unique_ptr<TBeepThread> m_beepThread;
    std::unique_ptr<engine::TOrreryCalc> m_calc;
    std::unique_ptr<keypad::Keypad> m_keypad;
    std::unique_ptr<TDispatcher> m_dispatch;
    std::unique_ptr<TSettings> m_settings;
    std::unique_ptr<TClipboard> m_clipboard;
    std::unique_ptr<TKeyboard> m_keyboard;
    std::unique_ptr<TWindowDrag> m_drag;
    std::unique_ptr<TWindowZoom> m_zoom;
    std::unique_ptr<TMenuOptions> m_options;
    std::unique_ptr<TMenuOpening> m_menuOpening;
    std::unique_ptr<TWindowLanguage> m_language;
    bool m_firstFrameShown = false;
    CornerStyle m_corners = CornerStyle::Shaped;
    bool m_closeStored = false; // this close has stored the settings; showing the window again clears it
};

} // namespace window
