#include "window/skin_layout.h"

#include "keypad/key_codes.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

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

// The band above a cap that holds its shifted legends: the cap's width and most of the gap to each
// neighbour, and the gap to the row above.
constexpr int BandHeight = 11;
constexpr int BandToCap = 1;
constexpr int BandGap = 6; // between the bands of neighbouring keys

constexpr int MainSize = 11;
constexpr int DigitSize = 15;
constexpr int ShiftSize = 9;
constexpr int SmallestSize = 6;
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
    const QFont& Font(int size)
    {
        Entry& entry = m_faces.at(static_cast<std::size_t>(size));
        if (!entry) entry.emplace(SkinFont(size, true));
        return entry->first;
    }
    qreal Advance(const QString& text, int size)
    {
        Font(size);
        return m_faces.at(static_cast<std::size_t>(size))->second.horizontalAdvance(text);
    }

  private:
    struct Pair
    {
        explicit Pair(const QFont& f) : first(f), second(f) {}
        QFont first;
        QFontMetricsF second;
    };
    using Entry = std::optional<Pair>;
    std::array<Entry, DigitSize + 1> m_faces;
};

// The largest pixel size up to maxSize at which the texts with the spacing between them fit the
// width.
int FittedSize(Faces& faces, const QStringList& texts, int maxSize, qreal width, qreal spacing = 0)
{
    const auto needs = [&](int size) {
        qreal total = spacing * static_cast<qreal>(texts.size() - 1);
        for (const QString& text : texts)
            total += faces.Advance(text, size);
        return total;
    };
    // One measurement gives a close estimate, since advances grow with the size; the steps after it
    // only take back what rounding of the glyphs' advances adds.
    const qreal full = needs(maxSize);
    int size = full <= width ? maxSize : static_cast<int>(std::floor(maxSize * width / full));
    size = std::max(size, SmallestSize);
    while (size > SmallestSize && needs(size) > width)
        --size;
    return size;
}

QRectF BandOf(const HotSpotEntry& entry)
{
    const QRect cap = CapRect(entry.cell);
    const Columns& columns = ColumnsOf(entry.cell);
    const qreal reach = (columns.pitch - columns.width - BandGap) / 2.0;
    return QRectF(cap.left() - reach, cap.top() - BandToCap - BandHeight, cap.width() + 2 * reach,
                  BandHeight);
}

void AddMainLegend(std::vector<SkinText>& texts, Faces& faces, const HotSpotEntry& entry, KeyLook look)
{
    const QRect cap = CapRect(entry.cell);
    const QString text = QString::fromUtf8(entry.legend);
    const bool digit = look == KeyLook::Number && text.size() == 1;
    const QFont& font = faces.Font(FittedSize(faces, {text}, digit ? DigitSize : MainSize, cap.width() - 4));
    // One pixel above the middle: the cap's lower edge is its shadow.
    texts.push_back(
        {&entry, text, font, ColoursOf(look).legend, QRectF(cap).translated(0, -1), Qt::AlignCenter});
}

bool HasBothShifts(const HotSpotEntry& entry)
{
    return *entry.gLegend != 0 && *entry.fLegend != 0;
}

// The keys of one row that carry a g and an f legend show them in one size, the largest at which
// every such pair of the row fits its band.
std::map<int, int> PairSizesByRow(Faces& faces)
{
    std::map<int, int> sizes;
    for (const HotSpotEntry& entry : HotSpotTable()) {
        if (entry.cell.row < 0 || !HasBothShifts(entry)) continue;
        const int fitted =
            FittedSize(faces, {QString::fromUtf8(entry.gLegend), QString::fromUtf8(entry.fLegend)}, ShiftSize,
                       BandOf(entry).width(), LegendSpacing);
        const auto [at, first] = sizes.emplace(entry.cell.row, fitted);
        if (!first) at->second = std::min(at->second, fitted);
    }
    return sizes;
}

void AddShiftLegends(std::vector<SkinText>& texts, Faces& faces, const std::map<int, int>& pairSizes,
                     const HotSpotEntry& entry)
{
    const QString g = QString::fromUtf8(entry.gLegend);
    const QString f = QString::fromUtf8(entry.fLegend);
    if (g.isEmpty() && f.isEmpty()) return;
    const QRectF band = BandOf(entry);
    const Qt::Alignment bottom = Qt::AlignBottom;
    if (HasBothShifts(entry)) {
        // Side by side and centred over the key, g on the left as the shift key lies left.
        const int size = pairSizes.at(entry.cell.row);
        const QFont& font = faces.Font(size);
        const qreal gWidth = faces.Advance(g, size);
        const qreal fWidth = faces.Advance(f, size);
        const qreal left = band.center().x() - (gWidth + LegendSpacing + fWidth) / 2;
        texts.push_back({&entry, g, font, ShiftOrange, QRectF(left, band.top(), gWidth, band.height()),
                         bottom | Qt::AlignLeft});
        texts.push_back({&entry, f, font, FShiftBlue,
                         QRectF(left + gWidth + LegendSpacing, band.top(), fWidth, band.height()),
                         bottom | Qt::AlignLeft});
        return;
    }
    const QString& text = g.isEmpty() ? f : g;
    texts.push_back({&entry, text, faces.Font(FittedSize(faces, {text}, ShiftSize, band.width())),
                     g.isEmpty() ? FShiftBlue : ShiftOrange, band, bottom | Qt::AlignHCenter});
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
        // An outline in the case with a legend that hardly stands out: nothing to press.
        return {{68, 71, 79}, {68, 71, 79}, {104, 108, 116}};
    case KeyLook::Function:
        break;
    }
    return {{78, 82, 90}, {46, 48, 54}, {244, 244, 244}};
}

std::vector<SkinText> KeyLegends()
{
    std::vector<SkinText> texts;
    Faces faces;
    const std::map<int, int> pairSizes = PairSizesByRow(faces);
    for (const HotSpotEntry& entry : HotSpotTable()) {
        if (entry.cell.row < 0) continue; // the f control and the About spot lie outside the picture
        const KeyLook look = LookOf(entry);
        if (look != KeyLook::Shift) AddMainLegend(texts, faces, entry, look);
        AddShiftLegends(texts, faces, pairSizes, entry);
    }
    return texts;
}

} // namespace window
