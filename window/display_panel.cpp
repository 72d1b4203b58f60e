#include "window/display_panel.h"

#include "window/display_label.h"
#include "window/hot_spot.h"
#include "window/skin_image.h"
#include "window/skin_layout.h"
#include "window/zoom.h"

#include <QFontMetrics>

#include <algorithm>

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
// A line too long for its label narrows to DejaVu Sans Condensed, the face the skin is painted in.
QFont DisplayFont(int pixelSize)
{
    return PixelFont("DejaVu Sans", pixelSize);
}

QFont NarrowFont(int pixelSize, bool bold = false)
{
    return PixelFont("Liberation Sans Narrow", pixelSize, bold);
}

constexpr int MenuLabelLefts[6] = {22, 55, 89, 123, 157, 191};
// Capitals 7.3 pixels tall at 100 %, as on the keys; the face's full stop and comma differ by the
// comma's tail below the line.
constexpr int MenuLabelSize = 10;

} // namespace

// The controls in the window's creation order, one after another.
TDisplayPanel::TDisplayPanel(QWidget& window, const std::array<THotSpot*, 6>& topRowKeys)
    : TopRowKeys(topRowKeys)
{
    auto label = [&window](const char* name, LabelRole role, QRect geometry, const QFont& font,
                           const QString& narrow = {}) {
        auto* l = new TDisplayLabel(name, role, geometry, font, &window, narrow);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(palette);
        return l;
    };
    lbYDisplay = label("lbYDisplay", LabelRole::Plain, {40, 52, 169, 21}, DisplayFont(19), SkinFontFamily);
    lbDisplay = label("lbDisplay", LabelRole::Plain, {41, 71, 174, 21}, DisplayFont(19), SkinFontFamily);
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
    lbF = label("lbF", LabelRole::FShift, {395, 31, 3, 13}, window.font());
    lbG = label("lbG", LabelRole::FShift, {398, 31, 3, 13}, window.font());
    lbF->setText(QStringLiteral("f"));
    lbG->setText(QStringLiteral("g"));
    for (std::size_t slot = 0; slot < MenuLabels.size(); ++slot) {
        const QByteArray name = "lbMenu" + QByteArray::number(static_cast<int>(slot) + 1);
        auto* menu = label(name.constData(), LabelRole::MenuSlot, {MenuLabelLefts[slot], 78, 31, 18},
                           PixelFont("DejaVu Sans Condensed", MenuLabelSize, true));
        menu->setAlignment(Qt::AlignCenter);
        menu->setAutoFillBackground(true);
        QPalette inverse = menu->palette();
        inverse.setColor(QPalette::Window, Qt::black); // the button-text colour behind the label
        inverse.setColor(QPalette::WindowText, DisplayColor);
        menu->setPalette(inverse);
        menu->hide();
        MenuLabels[slot] = menu;
    }
    imShift = new TAnnunciator("imShift", TAnnunciator::Mark::GShiftArrow, {45, 44, 18, 10}, &window);
    imShift->setAccessibleName(QStringLiteral("g shift is set"));
    imShift->hide();
    // Beside the g annunciator, between it and the angle annunciator whose click arms f.
    imFShift = new TAnnunciator("imFShift", TAnnunciator::Mark::FShiftLetter, {66, 44, 12, 10}, &window);
    imFShift->setAccessibleName(QStringLiteral("f shift is set"));
    imFShift->hide();
}

void TDisplayPanel::SetZoom(int zoom)
{
    m_zoom = zoom;
    for (TDisplayLabel* l : {lbDisplay, lbYDisplay, lbX, lbY, lbTrig, lbF, lbG})
        l->SetZoom(zoom);
    for (TDisplayLabel* menu : MenuLabels)
        menu->SetZoom(zoom);
    imShift->SetZoom(zoom);
    imFShift->SetZoom(zoom);
    SizeTrigLabel();
}

void TDisplayPanel::SizeTrigLabel()
{
    // Sized to its text, but never narrower than "GRAD": in degrees the text is empty, and the
    // f shift must stay within reach of a click. An empty text takes a width that holds "GRAD" in
    // any common sans face at this size, so that degrees, the usual mode, load no font for a
    // label that shows nothing.
    constexpr int EmptyWidth = 34;
    if (lbTrig->text().isEmpty()) {
        lbTrig->resize(ScaleCoordinate(EmptyWidth, m_zoom), lbTrig->height());
        return;
    }
    const QFontMetrics metrics(lbTrig->font());
    const int width = std::max(metrics.horizontalAdvance(lbTrig->text()),
                               metrics.horizontalAdvance(QStringLiteral("GRAD")));
    lbTrig->resize(width, lbTrig->height());
}

void TDisplayPanel::ShowLinesAgain()
{
    lbDisplay->ShowText(MessageText ? MessageText(m_xLine) : m_xLine);
    lbYDisplay->ShowText(MessageText ? MessageText(m_yLine) : m_yLine);
}

// Flat by nature, one field after another.
void TDisplayPanel::Render(const keypad::DisplayModel& d)
{
    m_xLine = QString::fromStdString(d.lbDisplay);
    m_yLine = QString::fromStdString(d.lbYDisplay);
    ShowLinesAgain();
    lbX->ShowText(QString::fromStdString(d.lbX));
    lbY->ShowText(QString::fromStdString(d.lbY));
    lbYDisplay->setVisible(d.yShown);
    lbY->setVisible(d.yShown);
    lbDisplay->SetDesignTop(d.xLineTop);
    lbX->SetDesignTop(d.xTagTop());
    for (std::size_t slot = 0; slot < MenuLabels.size(); ++slot) {
        const keypad::MenuLabel& item = d.lbMenu[slot];
        MenuLabels[slot]->ShowText(QString::fromStdString(item.text));
        MenuLabels[slot]->Tag = item.code;
        MenuLabels[slot]->setVisible(item.shown);
        TopRowKeys[slot]->Tag = d.topRowCodes[slot];
    }
    const QString trig = QString::fromStdString(d.lbTrig);
    if (trig != lbTrig->text()) {
        lbTrig->setText(trig);
        SizeTrigLabel();
    }
    imShift->setVisible(d.imShift);
    imFShift->setVisible(d.imFShift);
}

} // namespace window
