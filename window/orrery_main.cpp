#include "window/orrery_main.h"

#include "settings/zoom_sizes.h"
#include "window/accessible_controls.h"
#include "window/beep_thread.h"
#include "window/clipboard.h"
#include "window/dispatcher.h"
#include "window/display_label.h"
#include "window/display_panel.h"
#include "window/hot_spot.h"
#include "window/keyboard.h"
#include "window/menu_opening.h"
#include "window/menu_options.h"
#include "window/popup_menu.h"
#include "window/settings.h"
#include "window/skin_image.h"
#include "window/window_drag.h"
#include "window/window_language.h"
#include "window/window_zoom.h"

#include <QAction>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace window {

TOrreryMain::TOrreryMain(platform::ToneOutput& tone, std::string settingsPath)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("OrreryMain"));
    FormCreate(tone, std::move(settingsPath), nullptr);
}

TOrreryMain::TOrreryMain(platform::ToneOutput& tone, std::string settingsPath, const ShownWhenPlaced& shown)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("OrreryMain"));
    FormCreate(tone, std::move(settingsPath), &shown);
}

TOrreryMain::~TOrreryMain()
{
    // The application object may outlive the window; its guard must not call into a dead one.
    if (auto* application = dynamic_cast<TOrreryApplication*>(QCoreApplication::instance()))
        application->OnException = nullptr;
}

void TOrreryMain::CreateFrame()
{
    setFixedSize(SkinSize);
    setFocusPolicy(Qt::StrongFocus);
    // Chosen before the window exists: an alpha channel is a property of the window's creation.
    // The shape follows with the window's size.
    m_corners = ChooseCornerStyle();
    if (m_corners == CornerStyle::Translucent) setAttribute(Qt::WA_TranslucentBackground);
    InstallAccessibleControls();
}

void TOrreryMain::CreateControls()
{
    imRoot = new TSkinImage(m_skin, this);
    for (const HotSpotEntry& entry : HotSpotTable()) {
        if (entry.role == HotSpotRole::PaintedOnly) continue;
        new THotSpot(entry, this);
    }
    std::array<THotSpot*, 6> topRowKeys{};
    for (std::size_t slot = 0; slot < topRowKeys.size(); ++slot)
        topRowKeys[slot] = HotSpot(TopRowKey(slot).name);
    m_display = std::make_unique<TDisplayPanel>(*this, topRowKeys);
    SetUpKeyboardReach();
}

// A control made after the window is shown stays hidden until it is shown itself, as showing the
// window would have shown it; one that was hidden on purpose stays hidden.
void TOrreryMain::ShowCreatedControls()
{
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!control->isWindow() && control->testAttribute(Qt::WA_WState_Hidden) &&
            !control->testAttribute(Qt::WA_WState_ExplicitShowHide))
            control->show();
}

// What each control's press, release and click does, by its role.
void TOrreryMain::WireControls()
{
    connect(imRoot, &TSkinImage::pressed, this,
            [this](QPoint local, QPoint global) { m_drag->FormMouseDown(local, global); });
    connect(imRoot, &TSkinImage::moved, this,
            [this](QPoint local, QPoint global) { m_drag->FormMouseMove(local, global); });
    connect(imRoot, &TSkinImage::released, this, [this] { m_drag->FormMouseUp(); });
    connect(imRoot, &TSkinImage::painted, this, &TOrreryMain::SkinPainted);

    for (THotSpot* spot : findChildren<THotSpot*>(QString(), Qt::FindDirectChildrenOnly)) {
        const HotSpotRole role = spot->Entry().role;
        if (role != HotSpotRole::About) { // the About control takes clicks only
            connect(spot, &THotSpot::pressed, this,
                    GuardedSlot([this, spot](Qt::MouseButton button, QPoint at) {
                        imMouseDown(spot, button, at.x(), at.y());
                    }));
            connect(spot, &THotSpot::released, this,
                    GuardedSlot([this, spot](Qt::MouseButton button, QPoint at) {
                        imMouseUp(spot, button, at.x(), at.y());
                    }));
            connect(spot, &THotSpot::releasedWithoutDispatch, this,
                    GuardedSlot([this, spot] { ShowKeyUp(spot); }));
        }
        if (role == HotSpotRole::Close)
            connect(spot, &THotSpot::clicked, this, GuardedSlot([this, spot] { imCloseClick(spot); }));
        if (role == HotSpotRole::ShiftG || role == HotSpotRole::ShiftF)
            connect(spot, &THotSpot::clicked, this, GuardedSlot([this, spot] { lbFClick(spot); }));
        if (role == HotSpotRole::About)
            connect(spot, &THotSpot::clicked, this, GuardedSlot([this] { ShowAboutBox(); }));
    }
    for (TDisplayLabel* label : findChildren<TDisplayLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A menu label shows no press; its release dispatches its code by the keys' release rule,
        // the right button's excepted.
        if (label->Role() == LabelRole::MenuSlot)
            connect(label, &TDisplayLabel::released, this,
                    GuardedSlot([this, label](Qt::MouseButton button, QPoint at) {
                        if (button != Qt::RightButton && at.x() >= 0) KeyClick(label->Tag);
                    }));
        if (label->Role() == LabelRole::FShift)
            connect(label, &TDisplayLabel::clicked, this, GuardedSlot([this, label] { lbFClick(label); }));
    }
}

void TOrreryMain::WireMenu()
{
    auto item = [this](QAction* action, auto handler) {
        connect(action, &QAction::triggered, this, GuardedSlot([handler](bool) { handler(); }));
    };
    item(m_menu->mnSound, [this] {
        m_options->mnSoundClick();
        if (m_settings->Options().sound) m_beepThread->Prepare(); // ready for the next press
    });
    item(m_menu->mnShowOnDesktop, [this] { m_options->mnShowOnDesktopClick(); });
    item(m_menu->mnStayOnTop, [this] { m_options->mnStayOnTopClick(); });
    item(m_menu->Copy1, [this] { m_clipboard->Copy1Click(); });
    item(m_menu->Paste1, [this] { m_clipboard->Paste1Click(); });
    item(m_menu->About1, [this] { ShowAboutBox(); });
    item(m_menu->Close1, [this] { imCloseClick(m_menu->Close1); });
    for (std::size_t i = 0; i < settings::ZoomSizes.size(); ++i)
        item(m_menu->mnSizes[i], [this, zoom = settings::ZoomSizes[i]] { m_zoom->SetZoom(zoom); });
    item(m_menu->mnZoomIn, [this] { m_zoom->StepZoom(true); });
    item(m_menu->mnZoomOut, [this] { m_zoom->StepZoom(false); });
}

THotSpot* TOrreryMain::HotSpot(const char* name) const
{
    return FindHotSpotControl(*this, name);
}

void TOrreryMain::UpdateDisplay()
{
    m_dispatch->Run([](keypad::Keypad& k) { k.UpdateDisplay(); });
}

void TOrreryMain::KeyClick(int tag)
{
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

void TOrreryMain::imMouseDown(THotSpot* sender, Qt::MouseButton button, int, int)
{
    // The right button is the pop-up menu's (TMenuOpening), never a key.
    if (button == Qt::RightButton) return;
    sender->SetPressed(true);
    imRoot->ShowKey(sender->Entry(), true);
    if (m_settings->Options().sound && m_beepThread) m_beepThread->Ping();
}

void TOrreryMain::imMouseUp(THotSpot* sender, Qt::MouseButton button, int x, int)
{
    if (button == Qt::RightButton) return;
    ShowKeyUp(sender);
    // A mouse release to the left of the key takes the press back: it dispatches nothing.
    if (x < 0) return;
    KeyClick(sender->Tag);
}

void TOrreryMain::ShowKeyUp(THotSpot* sender)
{
    sender->SetPressed(false);
    imRoot->ShowKey(sender->Entry(), false);
}

void TOrreryMain::lbFClick(QObject* sender)
{
    const auto who = sender == HotSpot("imG") ? keypad::ShiftSender::ShiftKey : keypad::ShiftSender::Other;
    m_dispatch->Run([who](keypad::Keypad& k) { k.lbFClick(who); });
}

void TOrreryMain::imCloseClick(QObject* sender)
{
    bool closes = sender == m_menu->Close1;
    if (!closes) m_dispatch->Run([&closes](keypad::Keypad& k) { closes = k.ExitClick(); });
    if (closes) close(); // the close stores the settings first (closeEvent)
}

void TOrreryMain::SystemSettingsChanged()
{
    m_settings->SaveSettingsInBackground();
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
    m_drag->FormMouseDown(event->position().toPoint(), event->globalPosition().toPoint());
}

void TOrreryMain::mouseMoveEvent(QMouseEvent* event)
{
    m_drag->FormMouseMove(event->position().toPoint(), event->globalPosition().toPoint());
}

void TOrreryMain::mouseReleaseEvent(QMouseEvent*)
{
    m_drag->FormMouseUp();
}

void TOrreryMain::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    event->accept();
    const int notches = m_zoom->WheelNotches(event->angleDelta().y());
    for (int step = 0; step < (notches < 0 ? -notches : notches); ++step)
        Guarded([this, notches] { m_zoom->StepZoom(notches > 0); });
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
    EndEntryForStore();
    Guarded([this] { m_settings->SaveSettings(); });
}

void TOrreryMain::EndEntryForStore()
{
    // A number being keyed is part of what the user leaves behind; one beyond the double range is
    // not and shows its message instead.
    Guarded([this] { m_dispatch->Run([](keypad::Keypad& k) { k.EndPendingEntry(); }); });
}

void TOrreryMain::changeEvent(QEvent* event)
{
    // The desktop's announcements of changed settings (locale, theme) store the settings.
    if ((event->type() == QEvent::LocaleChange || event->type() == QEvent::ThemeChange) && m_settings)
        Guarded([this] { SystemSettingsChanged(); });
    QWidget::changeEvent(event);
}

} // namespace window
