// TOrreryMain, the calculator window: the skin with its hot spots and display labels, dragging,
// the pop-up menu and the options. It turns clicks and keys into key codes for the keypad and
// paints the keypad's display model; the parts it wires together live in files of their own.
#pragma once

#include "engine/orrery_calc.h"
#include "keypad/keypad.h"
#include "window/error_hook.h"
#include "window/skin_painter.h"

#include <QPoint>
#include <QWidget>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

class QAction;
class QKeyEvent;
class QMenu;

namespace platform {
class ToneOutput;
}

namespace about {
class TFrmAbout;
}

namespace window {

class TAnnunciator;
class TBeepThread;
class TDisplayLabel;
class THotSpot;
class TSkinImage;

class TOrreryMain : public QWidget
{
    Q_OBJECT
  public:
    // Runs the creation sequence (FormCreate); the window stays hidden until shown. The program
    // clicks through the sound server and keeps its settings beside the executable.
    TOrreryMain();
    // The same with another tone sink and settings file (tests); `tone` must outlive the window.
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

    // Hot spots and menu labels.
    void imMouseDown(QWidget* sender, Qt::MouseButton button, int x, int y);
    void imMouseUp(QWidget* sender, Qt::MouseButton button, int x, int y);
    void HotSpotClick(THotSpot* sender); // the left-button click, before the release
    void imCloseClick(QObject* sender);
    void lbFClick(QObject* sender);
    void imAboutClick();

    // Dragging the bare skin (client and screen positions of the pointer).
    void FormMouseDown(QPoint local, QPoint global);
    void FormMouseMove(QPoint local, QPoint global);
    void FormMouseUp();

    // The pop-up menu.
    void mnSoundClick();
    void mnShowOnDesktopClick();
    void mnStayOnTopClick();
    void Copy1Click();
    void Paste1Click();
    void About1Click();
    void ShowAboutBox();
    void PopupAt(QPoint global); // opens PopupMenu1 there without blocking

    // Options and settings.
    void SetStayOnTop(bool value);
    bool LoadSettings(); // true when the settings file held the window's section
    void SaveSettings();
    void SystemSettingsChanged();

    // The keyboard: key-down and key-up animate, the character performs.
    void FormKeyDown(int virtualKey);
    void FormKeyPress(char16_t character);
    void FormKeyUp(int virtualKey);
    bool ClipboardKey(const QKeyEvent& event); // true when the key was Copy's or Paste's

    // Creates the About box, owned by the window and hidden, unless it exists already. Start-up
    // runs it once the first frame is on the screen.
    void CreateAboutBox();
    // Called by the skin after each paint; the first one announces FirstFrameShown.
    void SkinPainted();

    TSkin& Skin() { return m_skin; }
    // Showing the window also starts painting its skin, on a thread of its own.
    void setVisible(bool visible) override;
    THotSpot* HotSpot(const char* name) const;

    // Controls, named as the design names them.
    TSkinImage* imRoot = nullptr;
    TDisplayLabel* lbDisplay = nullptr;
    TDisplayLabel* lbYDisplay = nullptr;
    TDisplayLabel* lbX = nullptr;
    TDisplayLabel* lbY = nullptr;
    TDisplayLabel* lbTrig = nullptr;
    TDisplayLabel* lbF = nullptr;
    TDisplayLabel* lbG = nullptr;
    TAnnunciator* imShift = nullptr;
    std::array<THotSpot*, 6> TopRowKeys{};
    std::array<TDisplayLabel*, 6> MenuLabels{};
    QMenu* PopupMenu1 = nullptr;
    QAction* mnSound = nullptr;
    QAction* mnShowOnDesktop = nullptr;
    QAction* mnStayOnTop = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* About1 = nullptr;
    QAction* Close1 = nullptr;
    about::TFrmAbout* FrmAbout = nullptr;

    // Window state.
    bool Sound = true;
    bool StayOnTop = true;
    QPoint DragOrigin{-1, -1};
    std::filesystem::path SettingsPath;

  signals:
    // The window's first frame has been painted; queued, so it arrives once the frame is out.
    void FirstFrameShown();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate(platform::ToneOutput& tone, std::filesystem::path settingsPath);
    void CreateControls();
    void CreateMenu();
    void FirstStart();
    void RenderDisplay();
    void ApplyStayOnTop();
    void SizeTrigLabel();
    QPoint SavedPosition() const;

    TSkin m_skin;
    std::unique_ptr<TBeepThread> m_beepThread;
    std::unique_ptr<engine::TOrreryCalc> m_calc;
    std::unique_ptr<keypad::Keypad> m_keypad;
    QPoint m_dragStartGlobal;
    QPoint m_dragStartPos;
    bool m_systemMove = false;
    bool m_firstFrameShown = false;
    QPoint m_storedPosition{517, 169}; // the position as stored, kept where the window cannot read its own
};

} // namespace window
