// TOrreryMain, the calculator window: the skin with its hot spots, the display, dragging and the
// options. It owns the window's parts (display, pop-up menu, keyboard, clipboard, settings, click
// thread, engine and keypad) and wires the controls' signals to the handlers that combine them;
// every change of the keypad goes through its dispatcher, which repaints the display.
#pragma once

#include "engine/orrery_calc.h"
#include "keypad/keypad.h"
#include "window/error_hook.h"
#include "window/skin_painter.h"
#include "window/window_shape.h"

#include <QPoint>
#include <QWidget>

#include <filesystem>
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

namespace window {

class TBeepThread;
class TClipboard;
class TDispatcher;
class TDisplayPanel;
class THotSpot;
class TKeyboard;
class TPopupMenu;
class TSettings;
class TSkinImage;
class TWindowLanguage;

class TOrreryMain : public QWidget
{
    Q_OBJECT
  public:
    // Runs the creation sequence (FormCreate); the window stays hidden until shown. It clicks
    // through `tone`, which must outlive the window, and keeps its settings in `settingsPath`.
    TOrreryMain(platform::ToneOutput& tone, std::filesystem::path settingsPath);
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

    // The keypad's side: dispatch of the sender's tag, and the display refresh.
    void KeyClick(QWidget* sender);
    void UpdateDisplay();
    bool IsShifted() const { return m_keypad->IsShifted(); }
    keypad::Keypad& Keypad() { return *m_keypad; }
    engine::TOrreryCalc& Calc() { return *m_calc; }

    // The hot spots' and labels' handlers. X and Y are relative to the sender.
    void imMouseDown(QWidget* sender, Qt::MouseButton button, int x, int y);
    void imMouseUp(QWidget* sender, Qt::MouseButton button, int x, int y);
    void imCloseClick(QObject* sender);
    void lbFClick(QObject* sender);
    void imAboutClick();

    // Dragging the bare skin (client and screen positions of the pointer).
    void FormMouseDown(QPoint local, QPoint global);
    void FormMouseMove(QPoint local, QPoint global);
    void FormMouseUp();

    // The pop-up menu's options and the About box; Copy and Paste are the clipboard's.
    void mnSoundClick();
    void mnShowOnDesktopClick();
    void mnStayOnTopClick();
    void About1Click();
    void ShowAboutBox();
    void SetStayOnTop(bool value);
    void SystemSettingsChanged();
    // The window's size in percent of the design size: one of ZoomSizes; any other gives 100.
    // The skin, the hot spots and the display all scale; the settings keep it at the next store.
    void SetZoom(int zoom);
    int Zoom() const;

    // Creates the About box, owned by the window and hidden, unless it exists already. Start-up
    // runs it once the first frame is on the screen.
    void CreateAboutBox();

    // Shows the window in the stored language, else the desktop's, from the language files of
    // `folder`, and offers the languages in the pop-up menu; once the manager is gone the window
    // keeps the texts it shows.
    void UseLanguages(lang::TLangManager& manager, const QString& folder);

    // Stores the settings as the close key does, once for each time the window closes, however
    // that close came about (the close key, the window manager, a signal, the end of the session).
    void StoreOnClose();

    // Showing the window also starts painting its skin, on a thread of its own.
    void setVisible(bool visible) override;
    THotSpot* HotSpot(const char* name) const;

    // The parts.
    TDisplayPanel& Display() { return *m_display; }
    TPopupMenu& Menu() { return *m_menu; }
    TSettings& Settings() { return *m_settings; }
    TWindowLanguage* Language() { return m_language.get(); } // null until UseLanguages

    // Controls and state, named as the design names them.
    TSkinImage* imRoot = nullptr;
    about::TFrmAbout* FrmAbout = nullptr;
    QPoint DragOrigin{-1, -1};

  signals:
    // The window's first frame has been painted; queued, so it arrives once the frame is out.
    void FirstFrameShown();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate(platform::ToneOutput& tone, std::filesystem::path settingsPath);
    void CreateControls();
    void WireControls();
    void WireMenu();
    void FirstStart();
    void ApplyStoredOptions(bool stayOnTop);
    void ApplyStayOnTop();
    void ApplyZoom();
    // One size up or down: Ctrl+plus and Ctrl+minus, and a notch of the wheel with Ctrl.
    void StepZoom(bool larger);
    // After the window grew: back onto the screen if it now reaches past its edge.
    void KeepOnScreen();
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
    std::unique_ptr<TWindowLanguage> m_language;
    QPoint m_dragStartGlobal;
    QPoint m_dragStartPos;
    bool m_systemMove = false;
    bool m_firstFrameShown = false;
    CornerStyle m_corners = CornerStyle::Shaped;
    int m_wheelSteps = 0;       // eighths of a degree of Ctrl+wheel not yet turned into a size step
    bool m_closeStored = false; // this close has stored the settings; showing the window again clears it
};

} // namespace window
