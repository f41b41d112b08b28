#include "platform/desktop/Screens.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace quillmere::desktop::screens {

namespace {

// The primary screen's height turns y down into y up.
double flipHeight()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0;
}

QList<QScreen*> orderedQtScreens()
{
    QList<QScreen*> list = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary && list.removeOne(primary))
        list.prepend(primary);
    return list;
}

// What the display's EDID says about it; empty without one (Xvfb, offscreen).
std::string edidSerial(const QScreen& qt)
{
    if (qt.manufacturer().isEmpty() && qt.model().isEmpty() && qt.serialNumber().isEmpty())
        return {};
    return (qt.manufacturer() + '\n' + qt.model() + '\n' + qt.serialNumber()).toStdString();
}

Screen describe(const QScreen& qt)
{
    Screen screen;
    screen.name = qt.name().toStdString();
    screen.frame = fromQt(QRectF(qt.geometry()));
    screen.backingScale = qt.devicePixelRatio();
    screen.displayID = displayIDFor(qt.name().toStdString(), edidSerial(qt));
    if (backend() == Backend::sim) {
        screen.visibleFrame = screen.frame;
        screen.visibleFrame.size.height -= simulatedMenuBarHeight;
    } else {
        screen.visibleFrame = fromQt(QRectF(qt.availableGeometry()));
    }
    return screen;
}

} // namespace

std::vector<Screen> all()
{
    std::vector<Screen> list;
    for (const QScreen* qt : orderedQtScreens())
        list.push_back(describe(*qt));
    return list;
}

std::optional<Screen> main()
{
    const auto list = all();
    if (list.empty())
        return std::nullopt;
    return list.front();
}

std::optional<Screen> underPointer()
{
    const Point pointer = pointerLocation();
    for (const Screen& screen : all())
        if (screen.frame.contains(pointer))
            return screen;
    return main();
}

Point pointerLocation()
{
    if (backend() == Backend::sim)
        return SimDesktop::shared().pointerLocation();
    return fromQt(QPointF(QCursor::pos()));
}

Point fromQt(QPointF point)
{
    return {point.x(), flipHeight() - point.y()};
}

QPointF toQt(Point point)
{
    return {point.x, flipHeight() - point.y};
}

Point fromQtLocal(QPointF point, double height)
{
    return {point.x(), height - point.y()};
}

QPointF toQtLocal(Point point, double height)
{
    return {point.x, height - point.y};
}

Rect fromQt(const QRectF& rect)
{
    return {{rect.x(), flipHeight() - rect.y() - rect.height()}, {rect.width(), rect.height()}};
}

QRect toQt(const Rect& rect)
{
    const double top = flipHeight() - rect.maxY();
    return QRect(static_cast<int>(std::lround(rect.minX())), static_cast<int>(std::lround(top)),
        static_cast<int>(std::lround(rect.size.width)), static_cast<int>(std::lround(rect.size.height)));
}

QScreen* qtScreen(const Screen& screen)
{
    for (QScreen* qt : QGuiApplication::screens())
        if (qt->name().toStdString() == screen.name)
            return qt;
    return nullptr;
}

std::uint32_t displayIDFor(std::string_view outputName, std::string_view serial)
{
    // FNV-1a over "name NUL serial"; 0 stays free to mean "no display".
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 16777619u;
    };
    for (const char c : outputName)
        mix(static_cast<unsigned char>(c));
    mix(0);
    for (const char c : serial)
        mix(static_cast<unsigned char>(c));
    return hash == 0 ? 1 : hash;
}

} // namespace quillmere::desktop::screens
