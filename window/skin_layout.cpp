#include "window/skin_layout.h"

#include "keypad/key_codes.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <map>

namespace window {
namespace {

// The grid. The upper three rows carry six narrow function keys, the lower four five wider keys;
// every row has the same height and the rows follow each other at one pitch. Each cap's centre
// lies inside its hot spot and the cap covers most of it, so the picture and the clicks agree.
struct Columns
{
    int left, pitch, width;
};
constexpr Columns UpperColumns{19, 37, 27};
constexpr Columns LowerColumns{19, 45, 32};
constexpr int FirstLowerRow = 3;
constexpr int FirstRowTop = 148;
constexpr int RowPitch = 36;
constexpr int CapHeight = 22;

// The band above a cap that holds its shifted legends: the cap's width and, on each side, most of
// the gap to the neighbour's band, or further towards a neighbour that has no band of its own.
constexpr int BandHeight = 11;
constexpr int BandToCap = 1;
constexpr int BandGap = 6;     // between the bands of neighbouring keys
constexpr qreal FreeReach = 5; // beside a neighbour without shifted legends, or the case's edge

constexpr int MainSize = 11;
constexpr int DigitSize = 15;
// The smallest size of any legend: its capitals stand 7.3 pixels tall at 100 %. A text too wide for
// its place at this size is narrowed instead of made smaller, to no less than MinimumNarrowing of its
// width.
constexpr int ReadableSize = 10;
constexpr int ShiftSize = ReadableSize;
constexpr qreal MinimumNarrowing = 0.7;
constexpr qreal LegendSpacing = 3; // between a g and an f legend in one band

const Columns& ColumnsOf(const KeyCell& cell)
{
    return cell.row < FirstLowerRow ? UpperColumns : LowerColumns;
}

// The skin's faces by pixel size with their metrics, made once for a layout: each new font or
// metrics object asks the font database again, and the layout runs while the window is mapped.
class Faces
{
  public:
    const QFont& Font(int size) { return Entry(size).first; }
    qreal Advance(const QString& text, int size) { return Entry(size).second.horizontalAdvance(text); }

  private:
    struct Pair
    {
        explicit Pair(const QFont& f) : first(f), second(f) {}
        QFont first;
        QFontMetricsF second;
    };
    const Pair& Entry(int size)
    {
        auto at = m_faces.find(size);
        if (at == m_faces.end()) at = m_faces.emplace(size, Pair(SkinFont(size, true))).first;
        return at->second;
    }
    std::map<int, Pair> m_faces;
};

// A pixel size and how much the text is narrowed at it: 1 for not at all.
struct Fit
{
    int size;
    qreal narrowing = 1;
    bool operator<(const Fit& other) const
    {
        return size != other.size ? size < other.size : narrowing < other.narrowing;
    }
};

// How the texts with the spacing between them fit the width: at the largest pixel size up to
// maxSize and not below ReadableSize, narrowed where even that size is too wide.
Fit FittedFace(Faces& faces, const QStringList& texts, int maxSize, qreal width, qreal spacing = 0)
{
    const qreal spaces = spacing * static_cast<qreal>(texts.size() - 1);
    const auto needs = [&](int size) {
        qreal total = 0;
        for (const QString& text : texts)
            total += faces.Advance(text, size);
        return total;
    };
    // One measurement gives a close estimate, since advances grow with the size; the steps after it
    // only take back what rounding of the glyphs' advances adds.
    const qreal full = needs(maxSize) + spaces;
    int size = full <= width ? maxSize : static_cast<int>(std::floor(maxSize * width / full));
    size = std::max(size, ReadableSize);
    while (size > ReadableSize && needs(size) + spaces > width)
        --size;
    const qreal text = needs(size);
    if (text + spaces <= width) return {size};
    return {size, std::max(MinimumNarrowing, (width - spaces) / text)};
}

bool HasShiftedLegends(const HotSpotEntry& entry)
{
    return *entry.gLegend != 0 || *entry.fLegend != 0;
}

bool HasBothShifts(const HotSpotEntry& entry)
{
    return *entry.gLegend != 0 && *entry.fLegend != 0;
}

// Whether the key whose cap covers that cell of the grid prints shifted legends.
bool CellHasShiftedLegends(int row, int column)
{
    for (const HotSpotEntry& entry : HotSpotTable())
        if (entry.cell.row == row && column >= entry.cell.column &&
            column < entry.cell.column + entry.cell.span)
            return HasShiftedLegends(entry);
    return false;
}

QRectF BandOf(const HotSpotEntry& entry)
{
    const QRect cap = CapRect(entry.cell);
    const Columns& columns = ColumnsOf(entry.cell);
    const qreal shared = (columns.pitch - columns.width - BandGap) / 2.0;
    const qreal left = CellHasShiftedLegends(entry.cell.row, entry.cell.column - 1) ? shared : FreeReach;
    const qreal right =
        CellHasShiftedLegends(entry.cell.row, entry.cell.column + entry.cell.span) ? shared : FreeReach;
    return QRectF(cap.left() - left, cap.top() - BandToCap - BandHeight, cap.width() + left + right,
                  BandHeight);
}

// The left edge of a run of that width centred over the cap, moved as little as keeps it in the band.
qreal CentredInBand(const HotSpotEntry& entry, const QRectF& band, qreal width)
{
    const qreal centred = QRectF(CapRect(entry.cell)).center().x() - width / 2;
    return std::clamp(centred, band.left(), std::max(band.left(), band.right() - width));
}

void AddMainLegend(std::vector<SkinText>& texts, Faces& faces, const HotSpotEntry& entry, KeyLook look)
{
    const QRect cap = CapRect(entry.cell);
    const QString text = QString::fromUtf8(entry.legend);
    const bool digit = look == KeyLook::Number && text.size() == 1;
    const Fit fit = FittedFace(faces, {text}, digit ? DigitSize : MainSize, cap.width() - 4);
    // One pixel above the middle: the cap's lower edge is its shadow.
    texts.push_back({&entry, text, faces.Font(fit.size), ColoursOf(look).legend,
                     QRectF(cap).translated(0, -1), Qt::AlignCenter, fit.narrowing});
}

// The keys of one row that carry a g and an f legend show them alike, in the largest size and the
// least narrowing at which every such pair of the row fits its band.
std::map<int, Fit> PairFitsByRow(Faces& faces)
{
    std::map<int, Fit> chosen;
    for (const HotSpotEntry& entry : HotSpotTable()) {
        if (entry.cell.row < 0 || !HasBothShifts(entry)) continue;
        const Fit fitted =
            FittedFace(faces, {QString::fromUtf8(entry.gLegend), QString::fromUtf8(entry.fLegend)}, ShiftSize,
                       BandOf(entry).width(), LegendSpacing);
        const auto [at, first] = chosen.emplace(entry.cell.row, fitted);
        if (!first) at->second = std::min(at->second, fitted);
    }
    return chosen;
}

void AddShiftLegends(std::vector<SkinText>& texts, Faces& faces, const std::map<int, Fit>& pairFits,
                     const HotSpotEntry& entry)
{
    const QString g = QString::fromUtf8(entry.gLegend);
    const QString f = QString::fromUtf8(entry.fLegend);
    if (g.isEmpty() && f.isEmpty()) return;
    const QRectF band = BandOf(entry);
    const Qt::Alignment bottom = Qt::AlignBottom | Qt::AlignLeft;
    if (HasBothShifts(entry)) {
        // Side by side over the key, g on the left as the shift key lies left.
        const Fit fit = pairFits.at(entry.cell.row);
        const QFont& font = faces.Font(fit.size);
        const qreal gWidth = faces.Advance(g, fit.size) * fit.narrowing;
        const qreal fWidth = faces.Advance(f, fit.size) * fit.narrowing;
        const qreal left = CentredInBand(entry, band, gWidth + LegendSpacing + fWidth);
        texts.push_back({&entry, g, font, ShiftOrange, QRectF(left, band.top(), gWidth, band.height()),
                         bottom, fit.narrowing});
        texts.push_back({&entry, f, font, FShiftBlue,
                         QRectF(left + gWidth + LegendSpacing, band.top(), fWidth, band.height()), bottom,
                         fit.narrowing});
        return;
    }
    const QString& text = g.isEmpty() ? f : g;
    const Fit fit = FittedFace(faces, {text}, ShiftSize, band.width());
    const qreal width = faces.Advance(text, fit.size) * fit.narrowing;
    texts.push_back({&entry, text, faces.Font(fit.size), g.isEmpty() ? FShiftBlue : ShiftOrange,
                     QRectF(CentredInBand(entry, band, width), band.top(), width, band.height()), bottom,
                     fit.narrowing});
}

} // namespace

QFont SkinFont(int pixelSize, bool bold)
{
    QFont font(SkinFontFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QRect CapRect(const KeyCell& cell)
{
    if (cell.row < 0) return {};
    const Columns& columns = ColumnsOf(cell);
    const int left = columns.left + columns.pitch * cell.column;
    const int width = columns.width + columns.pitch * (cell.span - 1);
    return QRect(left, FirstRowTop + RowPitch * cell.row, width, CapHeight);
}

KeyLook LookOf(const HotSpotEntry& entry)
{
    if (entry.role == HotSpotRole::PaintedOnly) return KeyLook::Inert;
    if (entry.role == HotSpotRole::ShiftG) return KeyLook::Shift;
    const int tag = entry.tag;
    const bool digit = entry.role == HotSpotRole::Key && keypad::IsDigitCode(tag);
    const bool arithmetic = tag >= keypad::KeyMul && tag <= keypad::KeyAdd;
    if (digit || arithmetic || tag == keypad::KeyPt || tag == keypad::KeyEnter) return KeyLook::Number;
    return KeyLook::Function;
}

KeyColours ColoursOf(KeyLook look)
{
    switch (look) {
    case KeyLook::Number:
        return {{226, 226, 220}, {190, 190, 182}, {24, 24, 24}};
    case KeyLook::Shift:
        return {{246, 146, 52}, {214, 108, 16}, {40, 24, 8}};
    case KeyLook::Inert:
        // An outline in the case with a legend greyer than any other, yet as readable as the rest:
        // nothing to press, but its name can be read.
        return {{68, 71, 79}, {68, 71, 79}, {138, 142, 150}};
    case KeyLook::Function:
        break;
    }
    return {{78, 82, 90}, {46, 48, 54}, {244, 244, 244}};
}

std::vector<SkinText> KeyLegends()
{
    std::vector<SkinText> texts;
    Faces faces;
    const std::map<int, Fit> pairFits = PairFitsByRow(faces);
    for (const HotSpotEntry& entry : HotSpotTable()) {
        if (entry.cell.row < 0) continue; // the f control and the About spot lie outside the picture
        const KeyLook look = LookOf(entry);
        if (look != KeyLook::Shift) AddMainLegend(texts, faces, entry, look);
        AddShiftLegends(texts, faces, pairFits, entry);
    }
    return texts;
}

} // namespace window
