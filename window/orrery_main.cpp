#include "window/orrery_main.h"

#include "window/accessible_controls.h"
#include "window/beep_thread.h"
#include "window/clipboard.h"
#include "window/dispatcher.h"
#include "window/display_label.h"
#include "window/display_panel.h"
#include "window/hot_spot.h"
#include "window/keyboard.h"
#include "window/popup_menu.h"
#include "window/settings.h"
#include "window/skin_image.h"
#include "window/window_language.h"
#include "window/window_placement.h"
#include "window/zoom.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

namespace window {

TOrreryMain::TOrreryMain(platform::ToneOutput& tone, std::filesystem::path settingsPath)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("OrreryMain"));
    FormCreate(tone, std::move(settingsPath));
}

TOrreryMain::~TOrreryMain()
{
    // The application object may outlive the window; its guard must not call into a dead one.
    if (auto* application = dynamic_cast<TOrreryApplication*>(QCoreApplication::instance()))
        application->OnException = nullptr;
}

void TOrreryMain::CreateControls()
{
    setFixedSize(SkinSize);
    setFocusPolicy(Qt::StrongFocus);
    // Chosen before the window exists: an alpha channel is a property of the window's creation.
    m_corners = ChooseCornerStyle();
    if (m_corners == CornerStyle::Translucent)
        setAttribute(Qt::WA_TranslucentBackground);
    else
        setMask(CaseShape(DesignZoom));
    InstallAccessibleControls();

    imRoot = new TSkinImage(m_skin, this);
    for (const HotSpotEntry& entry : HotSpotTable()) {
        if (entry.role == HotSpotRole::PaintedOnly) continue;
        auto* spot = new THotSpot(entry, this);
        if (entry.role == HotSpotRole::Close) spot->setToolTip(QStringLiteral("Close Sextant"));
    }
    std::array<THotSpot*, 6> topRowKeys{};
    for (std::size_t slot = 0; slot < topRowKeys.size(); ++slot)
        topRowKeys[slot] = HotSpot(TopRowKey(slot).name);
    m_display = std::make_unique<TDisplayPanel>(*this, topRowKeys);

    // Every control passes its right-button releases here, so the pop-up opens over all of them.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->installEventFilter(this);
}

// What each control's press, release and click does, by its role.
void TOrreryMain::WireControls()
{
    connect(imRoot, &TSkinImage::pressed, this, &TOrreryMain::FormMouseDown);
    connect(imRoot, &TSkinImage::moved, this, &TOrreryMain::FormMouseMove);
    connect(imRoot, &TSkinImage::released, this, &TOrreryMain::FormMouseUp);
    connect(imRoot, &TSkinImage::painted, this, &TOrreryMain::SkinPainted);

    auto pressAndRelease = [this](auto* control) {
        connect(control, &std::remove_pointer_t<decltype(control)>::pressed, this,
                GuardedSlot([this, control](Qt::MouseButton button, QPoint at) {
                    imMouseDown(control, button, at.x(), at.y());
                }));
        connect(control, &std::remove_pointer_t<decltype(control)>::released, this,
                GuardedSlot([this, control](Qt::MouseButton button, QPoint at) {
                    imMouseUp(control, button, at.x(), at.y());
                }));
    };
    for (THotSpot* spot : findChildren<THotSpot*>(QString(), Qt::FindDirectChildrenOnly)) {
        const HotSpotRole role = spot->Entry().role;
        if (role != HotSpotRole::About) pressAndRelease(spot); // the About control takes clicks only
        if (role == HotSpotRole::Close)
            connect(spot, &THotSpot::clicked, this, GuardedSlot([this, spot] { imCloseClick(spot); }));
        if (role == HotSpotRole::ShiftG || role == HotSpotRole::ShiftF)
            connect(spot, &THotSpot::clicked, this, GuardedSlot([this, spot] { lbFClick(spot); }));
        if (role == HotSpotRole::About)
            connect(spot, &THotSpot::clicked, this, GuardedSlot([this] { imAboutClick(); }));
    }
    for (TDisplayLabel* label : findChildren<TDisplayLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->Role() == LabelRole::MenuSlot) pressAndRelease(label);
        if (label->Role() == LabelRole::FShift)
            connect(label, &TDisplayLabel::clicked, this, GuardedSlot([this, label] { lbFClick(label); }));
    }
}

void TOrreryMain::WireMenu()
{
    auto item = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, GuardedSlot([handler](bool) { handler(); }));
    };
    item(m_menu->mnSound, [this] { mnSoundClick(); });
    item(m_menu->mnShowOnDesktop, [this] { mnShowOnDesktopClick(); });
    item(m_menu->mnStayOnTop, [this] { mnStayOnTopClick(); });
    item(m_menu->Copy1, [this] { m_clipboard->Copy1Click(); });
    item(m_menu->Paste1, [this] { m_clipboard->Paste1Click(); });
    item(m_menu->About1, [this] { About1Click(); });
    item(m_menu->Close1, [this] { imCloseClick(m_menu->Close1); });
    for (std::size_t i = 0; i < ZoomSizes.size(); ++i)
        item(m_menu->mnSizes[i], [this, zoom = ZoomSizes[i]] { SetZoom(zoom); });
    item(m_menu->mnZoomIn, [this] { StepZoom(true); });
    item(m_menu->mnZoomOut, [this] { StepZoom(false); });
}

THotSpot* TOrreryMain::HotSpot(const char* name) const
{
    return FindHotSpotControl(*this, name);
}

void TOrreryMain::UpdateDisplay()
{
    m_dispatch->Run([](keypad::Keypad& k) { k.UpdateDisplay(); });
}

void TOrreryMain::KeyClick(QWidget* sender)
{
    int tag = keypad::KeyNone;
    if (auto* spot = qobject_cast<THotSpot*>(sender))
        tag = spot->Tag;
    else if (auto* label = qobject_cast<TDisplayLabel*>(sender))
        tag = label->Tag;
    if (tag == keypad::KeyNone) return;
    m_dispatch->KeyClick(tag);
}

void TOrreryMain::AppException(const std::string& message) noexcept
{
    try {
        m_dispatch->Run([&message](keypad::Keypad& k) { k.AppException(message); });
    } catch (...) {
        // The hook is the last stop: an error while showing an error has nowhere else to go.
        qWarning("orrery: error while showing an error: %s", CurrentErrorMessage().c_str());
    }
}

void TOrreryMain::imMouseDown(QWidget* sender, Qt::MouseButton, int, int)
{
    // The button is not examined: the right button presses a key too. Menu labels show no press.
    auto* spot = qobject_cast<THotSpot*>(sender);
    if (!spot) return;
    spot->SetPressed(true);
    imRoot->ShowKey(spot->Entry(), true);
    if (m_settings->Sound && m_beepThread) m_beepThread->Ping();
}

void TOrreryMain::imMouseUp(QWidget* sender, Qt::MouseButton, int x, int)
{
    if (auto* spot = qobject_cast<THotSpot*>(sender)) {
        spot->SetPressed(false);
        imRoot->ShowKey(spot->Entry(), false);
    }
    // A release to the left of the control dispatches nothing; the keyboard's key-up relies on it.
    if (x < 0) return;
    KeyClick(sender);
}

void TOrreryMain::lbFClick(QObject* sender)
{
    const auto who = sender == HotSpot("imG") ? keypad::ShiftSender::ShiftKey : keypad::ShiftSender::Other;
    m_dispatch->Run([who](keypad::Keypad& k) { k.lbFClick(who); });
}

void TOrreryMain::imCloseClick(QObject* sender)
{
    if (IsShifted() || sender == m_menu->Close1) {
        close(); // the close stores the settings first (closeEvent)
        return;
    }
    m_dispatch->Run([](keypad::Keypad& k) { k.ExitMenu(); });
}

void TOrreryMain::imAboutClick()
{
    ShowAboutBox();
}

void TOrreryMain::FormMouseDown(QPoint local, QPoint global)
{
    DragOrigin = local;
    m_dragStartGlobal = global;
    m_dragStartPos = pos();
    m_systemMove = false;
}

void TOrreryMain::FormMouseMove(QPoint, QPoint global)
{
    if (DragOrigin.x() == -1 || m_systemMove) return;
    const QPoint delta = global - m_dragStartGlobal;
    if (delta.isNull()) return;
    // A Wayland compositor places its windows itself: there the drag is its interactive move,
    // begun once the pointer has left the click's neighbourhood.
    if (!PlacesOwnWindow()) {
        if (delta.manhattanLength() >= QGuiApplication::styleHints()->startDragDistance() && windowHandle())
            m_systemMove = windowHandle()->startSystemMove();
        return;
    }
    // Elsewhere the window follows the pointer exactly, measured on the screen so that a move that
    // has not yet reached the window system does not skew the next one.
    move(m_dragStartPos + delta);
}

void TOrreryMain::FormMouseUp()
{
    DragOrigin = QPoint(-1, -1);
    m_systemMove = false;
}

void TOrreryMain::mnSoundClick()
{
    // The click's option changes at once; the settings file learns it at the next store.
    m_settings->Sound = m_menu->mnSound->isChecked();
}

void TOrreryMain::mnStayOnTopClick()
{
    SetStayOnTop(!m_settings->StayOnTop);
    m_menu->mnStayOnTop->setChecked(m_settings->StayOnTop);
}

void TOrreryMain::SetStayOnTop(bool value)
{
    if (value != m_settings->StayOnTop) {
        m_settings->StayOnTop = value;
        m_settings->SaveSettings();
    }
    ApplyStayOnTop();
}

void TOrreryMain::ApplyStayOnTop()
{
    // On a window that exists, the window handle changes the state in place; QWidget's own flag
    // setter would hide the window.
    if (QWindow* handle = windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, m_settings->StayOnTop);
    else
        setWindowFlag(Qt::WindowStaysOnTopHint, m_settings->StayOnTop);
}

int TOrreryMain::Zoom() const
{
    return m_settings->Zoom;
}

void TOrreryMain::SetZoom(int zoom)
{
    const int wanted = IsZoomSize(zoom) ? zoom : DesignZoom;
    // Larger at the largest size, smaller at the smallest, or the size the window has: the window
    // stays as it is.
    if (wanted == m_settings->Zoom) return;
    const bool grows = wanted > m_settings->Zoom;
    m_settings->Zoom = wanted;
    ApplyZoom();
    if (grows) KeepOnScreen();
}

void TOrreryMain::StepZoom(bool larger)
{
    SetZoom(larger ? LargerZoom(Zoom()) : SmallerZoom(Zoom()));
}

// Every control of the window takes its place at the size from the design; the skin is painted
// anew at it the next time it is shown.
void TOrreryMain::ApplyZoom()
{
    const int zoom = m_settings->Zoom;
    setFixedSize(ScaleSize(SkinSize, zoom));
    if (m_corners == CornerStyle::Shaped) setMask(CaseShape(zoom));
    imRoot->SetZoom(zoom);
    for (THotSpot* spot : findChildren<THotSpot*>(QString(), Qt::FindDirectChildrenOnly))
        spot->SetZoom(zoom);
    m_display->SetZoom(zoom);
    m_menu->ShowZoom(zoom);
    update();
}

void TOrreryMain::KeepOnScreen()
{
    if (PlacesOwnWindow()) move(ReachableNow(pos(), size()));
}

void TOrreryMain::About1Click()
{
    ShowAboutBox();
}

void TOrreryMain::SystemSettingsChanged()
{
    m_settings->SaveSettings();
}

void TOrreryMain::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (m_menu->ShortcutKey(*event)) return;
    Guarded([&] { m_keyboard->KeyPressed(*event); });
}

void TOrreryMain::keyReleaseEvent(QKeyEvent* event)
{
    Guarded([&] { m_keyboard->KeyReleased(*event); });
    event->accept();
}

void TOrreryMain::mousePressEvent(QMouseEvent* event)
{
    FormMouseDown(event->position().toPoint(), event->globalPosition().toPoint());
}

void TOrreryMain::mouseMoveEvent(QMouseEvent* event)
{
    FormMouseMove(event->position().toPoint(), event->globalPosition().toPoint());
}

void TOrreryMain::mouseReleaseEvent(QMouseEvent* event)
{
    FormMouseUp();
    if (event->button() == Qt::RightButton) m_menu->PopupAt(event->globalPosition().toPoint());
}

void TOrreryMain::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    event->accept();
    // One notch of a wheel is 120; a touchpad sends the same in smaller pieces.
    constexpr int Notch = 120;
    m_wheelSteps += event->angleDelta().y();
    while (m_wheelSteps >= Notch || m_wheelSteps <= -Notch) {
        const bool larger = m_wheelSteps > 0;
        m_wheelSteps -= larger ? Notch : -Notch;
        Guarded([this, larger] { StepZoom(larger); });
    }
}

bool TOrreryMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // After the control's own release: a right click presses and dispatches a key, then
            // the pop-up opens as well.
            const QPoint at = mouse->globalPosition().toPoint();
            QTimer::singleShot(0, this, [this, at] { m_menu->PopupAt(at); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TOrreryMain::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // A mouse's request comes with the press; the pop-up waits for the release (above), so that
    // the key under the pointer still gets its release. The keyboard's menu key opens it here.
    if (event->reason() != QContextMenuEvent::Mouse)
        m_menu->PopupAt(mapToGlobal(QPoint(width() / 2, height() / 3)));
}

void TOrreryMain::closeEvent(QCloseEvent* event)
{
    StoreOnClose();
    QWidget::closeEvent(event);
}

void TOrreryMain::StoreOnClose()
{
    if (m_closeStored || !m_settings) return;
    m_closeStored = true;
    Guarded([this] { m_settings->SaveSettings(); });
}

void TOrreryMain::changeEvent(QEvent* event)
{
    // The desktop's announcements of changed settings (locale, theme) store the settings.
    if ((event->type() == QEvent::LocaleChange || event->type() == QEvent::ThemeChange) && m_settings)
        Guarded([this] { SystemSettingsChanged(); });
    QWidget::changeEvent(event);
}

} // namespace window
