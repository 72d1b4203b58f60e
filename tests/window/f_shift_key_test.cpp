// The f shift key painted from its kept letter: the same pixels as drawn whole, at every size and
// state, and its bold face not left loaded in the program.
#include "window/focus_ring.h"
#include "window/zoom.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The f key's place at the design size; the display's green behind it.
const QRect Design(19, 112, 29, 15);
const QColor Behind(107, 131, 107);

QImage Canvas(const QRect& area, qreal ratio)
{
    const QSize size(area.right() + 5, area.bottom() + 5); // a margin of background around it
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Behind);
    return image;
}

// The font files mapped into this process.
std::set<std::string> MappedFonts()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    std::set<std::string> fonts;
    if (!maps.open(QIODevice::ReadOnly)) return fonts;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.endsWith(".ttf") || line.endsWith(".otf") || line.endsWith(".pfb"))
            fonts.insert(line.mid(line.lastIndexOf(' ') + 1).toStdString());
    return fonts;
}

TEST(FShiftKeyPicture, PaintsTheKeysPixelsExactlyAsDrawnWhole)
{
    const struct
    {
        int zoom;
        qreal ratio;
        QPoint offset; // where the area lies in the canvas, in logical pixels
        bool kept;     // whether the letter can come from the kept pixels
    } cases[] = {
        {100, 1, {0, 0}, true}, {125, 1, {3, 2}, true},    {150, 1, {0, 0}, true},
        {200, 1, {7, 1}, true}, {300, 1, {0, 0}, true},    {100, 2, {1, 1}, true},
        {175, 2, {0, 0}, true}, {100, 1.5, {1, 1}, false}, // its device pixels do not fall on whole ones
    };
    for (const auto& c : cases) {
        window::TFShiftKeyPicture picture;
        const QRect area(c.offset, window::ScaleRect(Design, c.zoom).size());
        for (const bool pressed : {false, true, false}) {
            QImage whole = Canvas(area, c.ratio), kept = whole;
            {
                QPainter p(&whole);
                window::PaintFShiftKey(p, area, pressed);
            }
            bool fromKept = false;
            {
                QPainter p(&kept);
                fromKept = picture.Paint(p, area, pressed);
            }
            const std::string at = "zoom " + std::to_string(c.zoom) + " ratio " + std::to_string(c.ratio) +
                                   (pressed ? " pressed" : " released");
            EXPECT_EQ(fromKept, c.kept) << at;
            EXPECT_EQ(kept, whole) << at;
            EXPECT_NE(whole, Canvas(area, c.ratio)) << at; // the key is there at all
        }
    }
    // A painter moved by half a pixel paints it whole.
    window::TFShiftKeyPicture picture;
    const QRect area(QPoint(0, 0), Design.size());
    QImage whole = Canvas(area, 1), kept = whole;
    {
        QPainter p(&whole);
        p.translate(0.5, 0);
        window::PaintFShiftKey(p, area, false);
    }
    QPainter p(&kept);
    p.translate(0.5, 0);
    EXPECT_FALSE(picture.Paint(p, area, false));
    p.end();
    EXPECT_EQ(kept, whole);
}

TEST(FShiftKeyPicture, LeavesNoFontFileMappedWhereDrawingWholeDoes)
{
    const std::set<std::string> before = MappedFonts();
    const QRect area(QPoint(0, 0), Design.size());
    QImage image = Canvas(area, 1);
    window::TFShiftKeyPicture picture;
    {
        QPainter p(&image);
        ASSERT_TRUE(picture.Paint(p, area, false));
        ASSERT_TRUE(picture.Paint(p, area, true));
    }
    EXPECT_EQ(MappedFonts(), before);
    {
        QPainter p(&image);
        window::PaintFShiftKey(p, area, false);
    }
    EXPECT_NE(MappedFonts(), before); // the check sees a face that stays
}

} // namespace
