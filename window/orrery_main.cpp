#include "window/orrery_main.h"

#include "window/beep_thread.h"
#include "window/display_label.h"
#include "window/hot_spot.h"
#include "window/skin_image.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <cstring>

namespace window {
namespace {

QFont PixelFont(const char* family, int pixelSize, bool bold = false)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The fonts of the display: DejaVu Sans stands in for Tahoma, Liberation Sans Narrow for Arial Narrow.
QFont DisplayFont(int pixelSize)
{
    return PixelFont("DejaVu Sans", pixelSize);
}

QFont NarrowFont(int pixelSize, bool bold = false)
{
    return PixelFont("Liberation Sans Narrow", pixelSize, bold);
}

constexpr int MenuLabelLefts[6] = {22, 55, 89, 123, 157, 191};

} // namespace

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
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, SkinSize.width(), SkinSize.height()), 12, 12);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));

    imRoot = new TSkinImage(this);
    for (const HotSpotEntry& entry : HotSpotTable()) {
        if (entry.role == HotSpotRole::PaintedOnly) continue;
        auto* spot = new THotSpot(entry, this);
        if (entry.role == HotSpotRole::Close) spot->setToolTip(QStringLiteral("Close Sextant"));
    }
    for (int slot = 0; slot < 6; ++slot)
        TopRowKeys[slot] = HotSpot(window::TopRowKeys[slot]);

    auto label = [this](const char* name, LabelRole role, QRect geometry, const QFont& font) {
        auto* l = new TDisplayLabel(name, role, geometry, this);
        l->setFont(font);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(palette);
        return l;
    };
    lbYDisplay = label("lbYDisplay", LabelRole::Plain, {40, 52, 169, 21}, DisplayFont(19));
    lbDisplay = label("lbDisplay", LabelRole::Plain, {41, 71, 174, 21}, DisplayFont(19));
    lbY = label("lbY", LabelRole::Plain, {24, 53, 17, 21}, DisplayFont(16));
    lbX = label("lbX", LabelRole::Plain, {24, 73, 17, 21}, DisplayFont(16));
    lbY->setText(QStringLiteral("Y:"));
    lbX->setText(QStringLiteral("X:"));
    // The lines' names stay their texts, so that screen readers read out the numbers.
    lbDisplay->setAccessibleDescription(QStringLiteral("the X line of the display"));
    lbYDisplay->setAccessibleDescription(QStringLiteral("the Y line of the display"));
    lbTrig = label("lbTrig", LabelRole::FShift, {80, 43, 1, 15}, NarrowFont(11));
    lbTrig->setToolTip(
        QStringLiteral("Click here for the f shift: x!, \u2192R, \u2192HMS, \u2192RAD, RAND, FP"));
    lbTrig->setAccessibleName(QStringLiteral("f shift"));
    SizeTrigLabel(); // empty yet, so this loads no font
    lbF = label("lbF", LabelRole::FShift, {395, 31, 3, 13}, font());
    lbG = label("lbG", LabelRole::FShift, {398, 31, 3, 13}, font());
    lbF->setText(QStringLiteral("f"));
    lbG->setText(QStringLiteral("g"));
    for (int slot = 0; slot < 6; ++slot) {
        const QByteArray name = "lbMenu" + QByteArray::number(slot + 1);
        auto* menu = label(name.constData(), LabelRole::MenuSlot, {MenuLabelLefts[slot], 78, 31, 18},
                           NarrowFont(8, true));
        menu->setAlignment(Qt::AlignCenter);
        menu->setAutoFillBackground(true);
        QPalette inverse = menu->palette();
        inverse.setColor(QPalette::Window, Qt::black); // the button-text colour behind the label
        inverse.setColor(QPalette::WindowText, DisplayColor);
        menu->setPalette(inverse);
        menu->hide();
        MenuLabels[slot] = menu;
    }
    imShift = new TAnnunciator("imShift", {45, 44, 18, 10}, this);
    imShift->hide();

    // Every control passes its right-button releases here, so the pop-up opens over all of them.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->installEventFilter(this);
}

THotSpot* TOrreryMain::HotSpot(const char* name) const
{
    return findChild<THotSpot*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

void TOrreryMain::SizeTrigLabel()
{
    // Sized to its text, but never narrower than "GRAD": in degrees the text is empty, and the
    // f shift must stay within reach of a click. An empty text takes a width that holds "GRAD" in
    // any common sans face at this size, so that degrees, the usual mode, load no font for a
    // label that shows nothing.
    constexpr int EmptyWidth = 34;
    if (lbTrig->text().isEmpty()) {
        lbTrig->resize(EmptyWidth, lbTrig->height());
        return;
    }
    const QFontMetrics metrics(lbTrig->font());
    const int width = std::max(metrics.horizontalAdvance(lbTrig->text()),
                               metrics.horizontalAdvance(QStringLiteral("GRAD")));
    lbTrig->resize(width, lbTrig->height());
}

// Copies the keypad's display model onto the controls; flat by nature, one field after another.
void TOrreryMain::RenderDisplay()
{
    const keypad::DisplayModel& d = m_keypad->Display;
    lbDisplay->setText(QString::fromStdString(d.lbDisplay));
    lbYDisplay->setText(QString::fromStdString(d.lbYDisplay));
    lbX->setText(QString::fromStdString(d.lbX));
    lbY->setText(QString::fromStdString(d.lbY));
    lbYDisplay->setVisible(d.yShown);
    lbY->setVisible(d.yShown);
    lbDisplay->move(lbDisplay->x(), d.xLineTop);
    lbX->move(lbX->x(), d.xTagTop);
    for (int slot = 0; slot < 6; ++slot) {
        const keypad::MenuLabel& item = d.lbMenu[static_cast<std::size_t>(slot)];
        MenuLabels[slot]->setText(QString::fromStdString(item.text));
        MenuLabels[slot]->Tag = item.code;
        MenuLabels[slot]->setVisible(item.shown);
        TopRowKeys[slot]->Tag = d.topRowCodes[static_cast<std::size_t>(slot)];
    }
    const QString trig = QString::fromStdString(d.lbTrig);
    if (trig != lbTrig->text()) {
        lbTrig->setText(trig);
        SizeTrigLabel();
    }
    imShift->setVisible(d.imShift);
}

void TOrreryMain::UpdateDisplay()
{
    m_keypad->UpdateDisplay();
    RenderDisplay();
}

void TOrreryMain::KeyClick(QWidget* sender)
{
    int tag = -1;
    if (auto* spot = qobject_cast<THotSpot*>(sender))
        tag = spot->Tag;
    else if (auto* label = qobject_cast<TDisplayLabel*>(sender))
        tag = label->Tag;
    if (tag == -1) return;
    m_keypad->KeyClick(tag);
    RenderDisplay();
}

void TOrreryMain::AppException(const std::string& message) noexcept
{
    try {
        m_keypad->AppException(message);
        RenderDisplay();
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
    spot->ShowPressed(m_skin.Image(devicePixelRatioF()));
    if (Sound && m_beepThread) m_beepThread->Ping();
}

void TOrreryMain::imMouseUp(QWidget* sender, Qt::MouseButton, int x, int)
{
    if (auto* spot = qobject_cast<THotSpot*>(sender)) spot->ShowReleased(m_skin.Image(devicePixelRatioF()));
    // A release to the left of the control dispatches nothing; the keyboard's key-up relies on it.
    if (x < 0) return;
    KeyClick(sender);
}

void TOrreryMain::HotSpotClick(THotSpot* sender)
{
    switch (sender->Entry().role) {
    case HotSpotRole::Close:
        imCloseClick(sender);
        break;
    case HotSpotRole::ShiftG:
    case HotSpotRole::ShiftF:
        lbFClick(sender);
        break;
    case HotSpotRole::About:
        imAboutClick();
        break;
    case HotSpotRole::Key:
    case HotSpotRole::PaintedOnly:
        break;
    }
}

void TOrreryMain::lbFClick(QObject* sender)
{
    const bool shiftKey = sender == HotSpot("imG");
    m_keypad->lbFClick(shiftKey ? keypad::ShiftSender::ShiftKey : keypad::ShiftSender::Other);
    RenderDisplay();
}

void TOrreryMain::imCloseClick(QObject* sender)
{
    if (IsShifted() || sender == Close1) {
        SaveSettings();
        close();
        return;
    }
    m_keypad->ExitMenu();
    RenderDisplay();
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
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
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
    if (event->button() == Qt::RightButton) PopupAt(event->globalPosition().toPoint());
}

bool TOrreryMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // After the control's own release: a right click presses and dispatches a key, then
            // the pop-up opens as well.
            const QPoint at = mouse->globalPosition().toPoint();
            QTimer::singleShot(0, this, [this, at] { PopupAt(at); });
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TOrreryMain::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // A mouse's request comes with the press; the pop-up waits for the release (above), so that
    // the key under the pointer still gets its release. The keyboard's menu key opens it here.
    if (event->reason() != QContextMenuEvent::Mouse) PopupAt(mapToGlobal(QPoint(width() / 2, height() / 3)));
}

void TOrreryMain::changeEvent(QEvent* event)
{
    // The desktop's announcements of changed settings (locale, theme) store the settings.
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::ThemeChange)
        Guarded([this] { SystemSettingsChanged(); });
    QWidget::changeEvent(event);
}

void TOrreryMain::SystemSettingsChanged()
{
    SaveSettings();
}

} // namespace window
