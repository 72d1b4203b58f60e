// The skin's keyboard as the painter draws it, in design pixels (the window at 100 %): the key caps
// on their regular grid of rows and columns, their looks, and every legend printed on or above a
// key with its face, colour and box.
#pragma once

#include "window/hot_spot_table.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace window {

inline constexpr QSize SkinSize{244, 415};           // the window's client area
inline constexpr QRect DisplayArea{23, 44, 200, 51}; // (23, 44) to (223, 95)
inline constexpr qreal BodyRadius = 12;              // the rounded corners of the case
inline const QColor DisplayColor{107, 131, 107};     // the flat display area
inline const QColor ShiftOrange{240, 130, 30};       // the shift key and the g legends
inline const QColor FShiftBlue{100, 176, 235};       // the f legends and the f annunciator

// The cap of a key cell; an empty rectangle for an entry without one.
QRect CapRect(const KeyCell& cell);

// Functions on the dark keys, digits and arithmetic on the light ones, the orange shift key, and
// the keys without any function, which are flat and dim.
enum class KeyLook { Function, Number, Shift, Inert };
KeyLook LookOf(const HotSpotEntry& entry);

struct KeyColours
{
    QColor top, bottom, legend;
};
KeyColours ColoursOf(KeyLook look);

struct SkinText
{
    const HotSpotEntry* key;
    QString text;
    QFont font;
    QColor colour;
    QRectF box; // design pixels; the text is aligned in it and drawn without clipping
    Qt::Alignment alignment;
    // The glyphs' widths are scaled by this, their heights never: how a text that would not fit
    // its place at a readable size is made to fit.
    qreal narrowing = 1;
};

// The main legend on every cap (the shift key's is a painted arrow, not text), and the g and f
// legends in the band above it. Each band stays within its key's column, so neighbouring keys'
// legends never meet.
std::vector<SkinText> KeyLegends();

// Every text of the skin is in one face, so that painting it loads a single font file.
inline const QString SkinFontFamily = QStringLiteral("DejaVu Sans Condensed");
QFont SkinFont(int pixelSize, bool bold);

} // namespace window
