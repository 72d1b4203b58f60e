#include "settings/window_placement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstdint>

namespace settings {
namespace {

// Edges in 64 bits: a stored corner may lie anywhere in int, and its far edge beyond it.
struct Span
{
    std::int64_t begin = 0; // first pixel
    std::int64_t end = 0;   // one past the last pixel
};

Span Horizontal(const QRect& r)
{
    return {r.left(), std::int64_t{r.right()} + 1};
}

Span Vertical(const QRect& r)
{
    return {r.top(), std::int64_t{r.bottom()} + 1};
}

std::int64_t Overlap(Span a, Span b)
{
    return std::max<std::int64_t>(0, std::min(a.end, b.end) - std::max(a.begin, b.begin));
}

bool Inside(Span inner, Span outer)
{
    return inner.begin >= outer.begin && inner.end <= outer.end;
}

// The start of a span of `length` moved as little as brings it into area; the area's start when
// it is too long for it. The result lies inside the area, so it fits in int.
int MoveInto(std::int64_t start, std::int64_t length, Span area)
{
    if (length >= area.end - area.begin) return static_cast<int>(area.begin);
    return static_cast<int>(std::clamp(start, area.begin, area.end - length));
}

const QRect& UsableArea(const ScreenArea& screen)
{
    return screen.available.isValid() ? screen.available : screen.geometry;
}

// The screen whose geometry holds most of the window (the first of equals), or nullptr when none
// holds any of it.
const ScreenArea* HomeScreen(Span across, Span down, const QList<ScreenArea>& screens)
{
    // Each overlap is at most the window's own side, so their product stays below 2^62.
    const ScreenArea* home = nullptr;
    std::int64_t most = 0;
    for (const ScreenArea& screen : screens) {
        const std::int64_t held =
            Overlap(across, Horizontal(screen.geometry)) * Overlap(down, Vertical(screen.geometry));
        if (held > most) {
            most = held;
            home = &screen;
        }
    }
    return home;
}

} // namespace

QPoint ReachablePosition(QPoint stored, QSize size, const QList<ScreenArea>& screens, QRect primaryAvailable)
{
    const std::int64_t width = std::max(size.width(), 0);
    const std::int64_t height = std::max(size.height(), 0);
    const Span across{stored.x(), stored.x() + width};
    const Span down{stored.y(), stored.y() + height};
    const ScreenArea* home = HomeScreen(across, down, screens);
    QRect area;
    QPoint from = stored;
    if (home) {
        area = UsableArea(*home);
    } else {
        area = primaryAvailable;
        from = DesignPosition;
    }
    if (!area.isValid()) return DesignPosition;
    const Span areaAcross = Horizontal(area);
    const Span areaDown = Vertical(area);
    if (home && Inside(across, areaAcross) && Inside(down, areaDown)) return stored;
    return QPoint(MoveInto(from.x(), width, areaAcross), MoveInto(from.y(), height, areaDown));
}

QRect AvailableArea(QPoint at, QSize size, const QList<ScreenArea>& screens, QRect primaryAvailable)
{
    const Span across{at.x(), std::int64_t{at.x()} + std::max(size.width(), 0)};
    const Span down{at.y(), std::int64_t{at.y()} + std::max(size.height(), 0)};
    const ScreenArea* home = HomeScreen(across, down, screens);
    return home ? UsableArea(*home) : primaryAvailable;
}

QRect AvailableAreaNow(QPoint at, QSize size)
{
    return AvailableArea(at, size, CurrentScreens(), PrimaryAvailableArea());
}

QList<ScreenArea> CurrentScreens()
{
    QList<ScreenArea> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append({screen->geometry(), screen->availableGeometry()});
    return screens;
}

QRect PrimaryAvailableArea()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

bool PlacesOwnWindow()
{
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

QPoint ReachableNow(QPoint at, QSize size)
{
    const QList<ScreenArea> screens = CurrentScreens();
    return screens.isEmpty() ? at : ReachablePosition(at, size, screens, PrimaryAvailableArea());
}

} // namespace settings
