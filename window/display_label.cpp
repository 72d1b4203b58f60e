/*
 * Shows one piece of display text in a label that keeps its design-size rectangle and font and
 * derives the shown ones from them when the zoom changes. Text too wide for the label is fitted
 * only while painting: TextFont picks the face and paintEvent draws with it, so the label's own
 * font and text stay as set. Mouse events are accepted here and leave as signals for the owner to
 * connect.
 */
#include "window/display_label.h"

#include "window/control_click.h"
#include "window/focus_ring.h"
#include "window/zoom.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace window {
namespace {

bool Fits(const QString& text, const QFont& font, int width)
{
    return QFontMetricsF(font).horizontalAdvance(text) <= width;
}

} // namespace

TDisplayLabel::TDisplayLabel(const char* name, LabelRole role, const QRect& design, const QFont& font,
                             QWidget* parent, const QString& narrowFamily)
    : QLabel(parent), m_role(role), m_design(design), m_designFont(font), m_narrowFamily(narrowFamily)
{
    setObjectName(QString::fromLatin1(name));
    setGeometry(design);
    setFont(font);
    setTextFormat(Qt::PlainText);
    // A shown soft-menu label is a key like the others: Tab reaches it, a hidden one drops out.
    if (role == LabelRole::MenuSlot) setFocusPolicy(Qt::TabFocus);
}

void TDisplayLabel::SetZoom(int zoom)
{
    m_zoom = zoom;
    // Replaces any width set from outside, which is why TDisplayPanel::SetZoom sizes lbTrig again
    // after this call.
    setGeometry(ScaleRect(m_design, zoom));
    // Scaling starts from the design font, not the current one, so rounding does not build up over
    // repeated zooms.
    QFont scaled = m_designFont;
    if (m_designFont.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, ScaleCoordinate(m_designFont.pixelSize(), zoom)));
    setFont(scaled);
}

void TDisplayLabel::SetDesignTop(int top)
{
    if (m_design.top() == top) return;
    m_design.moveTop(top);
    setGeometry(ScaleRect(m_design, m_zoom));
}

void TDisplayLabel::ShowText(const QString& shown)
{
    if (shown == text()) return;
    // Taken before setText, since the accessibility event carries both the old and the new text.
    const QString before = text();
    setText(shown);
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent event(this, 0, before, shown);
        QAccessible::updateAccessibility(&event);
    }
}

QFont TDisplayLabel::TextFont() const
{
    const QString shown = text();
    const int width = contentsRect().width();
    if (shown.isEmpty() || Fits(shown, font(), width)) return font();
    QFont fitted = font();
    if (!m_narrowFamily.isEmpty()) {
        fitted.setFamily(m_narrowFamily);
        if (Fits(shown, fitted, width)) return fitted;
    }
    // One measurement gives the size that fits; a step or two down covers the glyphs' rounding.
    const qreal advance = QFontMetricsF(fitted).horizontalAdvance(shown);
    // A text 200 pixels wide at size 19 in a 169 pixel label gives 19 * 169 / 200 = 16.05, so 16.
    // The floor of 1 covers a label without width, and the loop stops there even if the text still
    // does not fit.
    int size = std::max(1, static_cast<int>(fitted.pixelSize() * width / advance));
    fitted.setPixelSize(size);
    while (size > 1 && !Fits(shown, fitted, width))
        fitted.setPixelSize(--size);
    return fitted;
}

void TDisplayLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(TextFont());
    style()->drawItemText(&p, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), text(), foregroundRole());
    if (hasFocus()) PaintFocusRing(p, rect(), m_zoom);
}

void TDisplayLabel::Click()
{
    ClickInTheMiddle(*this);
}

void TDisplayLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit pressed(event->button(), event->position().toPoint());
}

void TDisplayLabel::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void TDisplayLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && rect().contains(at)) emit clicked();
    emit released(event->button(), at);
}

} // namespace window
