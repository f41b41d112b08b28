#include "app/capture/SelectionView.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/capture/LoupeReadout.h"
#include "app/capture/ScreenCapturer.h"
#include "app/capture/SelectionGeometry.h"
#include "app/capture/SelectionSession.h"
#include "app/kit/BitmapImage.h"
#include "core/capture/CaptureGeometry.h"
#include "core/capture/ScreenRuler.h"
#include "platform/desktop/Screens.h"
#include "platform/desktop/SystemFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quillmere {

namespace {

namespace geometry = selectionGeometry;

constexpr double loupeSide = 132;
constexpr Size loupeSize{132, 158};
constexpr double loupeGap = 24;
constexpr int loupeRadius = 5;
constexpr double cell = loupeSide / (2 * loupeRadius + 1);

QFont interfaceFont(double size, double weight)
{
    return desktop::SystemFont::font(size, weight);
}

QFont monospacedFont(double size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(int(std::lround(size)));
    font.setWeight(QFont::Medium);
    return font;
}

QColor black(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

QColor white(double alpha = 1)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

Rect grown(const Rect& rect, double by)
{
    return makeRect(rect.minX() - by, rect.minY() - by, rect.width() + 2 * by, rect.height() + 2 * by);
}

bool inside(const Rect& rect, Point point)
{
    return point.x >= rect.minX() && point.x <= maxX(rect) && point.y >= rect.minY() && point.y <= maxY(rect);
}

} // namespace

SelectionView::SelectionView(desktop::ScreenShot shot, std::vector<Target> targets, SelectionSession* session, QWidget* parent)
    : QWidget(parent)
    , shot_(std::move(shot))
    , targets_(std::move(targets))
    , session_(session)
{
    // One conversion per overlay: the core's byte order for colours and the ruler.
    frozen_ = shot_.image.convertToFormat(QImage::Format_RGBA8888);
    bitmap_ = toBitmap(frozen_);
    frozen_.setDevicePixelRatio(scaleX() > 0 ? scaleX() : 1);
    const desktop::Point global = desktop::screens::pointerLocation();
    pointer_ = Point{global.x - shot_.screen.frame.origin.x, global.y - shot_.screen.frame.origin.y};
    resize(int(std::lround(shot_.screen.frame.size.width)), int(std::lround(shot_.screen.frame.size.height)));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    updateHover();
}

void SelectionView::setGhost(std::optional<Rect> rect)
{
    ghost_ = rect;
    update();
}

Size SelectionView::boundsSize() const
{
    return {shot_.screen.frame.size.width, shot_.screen.frame.size.height};
}

Rect SelectionView::bounds() const
{
    return Rect{{0, 0}, boundsSize()};
}

double SelectionView::scaleX() const
{
    return shot_.image.width() / std::max(boundsSize().width, 1.0);
}

QRectF SelectionView::qtRect(const Rect& rect) const
{
    return QRectF(rect.minX(), boundsSize().height - maxY(rect), rect.width(), rect.height());
}

QPointF SelectionView::toQtPoint(double x, double y) const
{
    return desktop::screens::toQtLocal({x, y}, boundsSize().height);
}

Point SelectionView::viewPoint(QPointF position) const
{
    const desktop::Point point = desktop::screens::fromQtLocal(position, boundsSize().height);
    return {point.x, point.y};
}

Point SelectionView::pixelAt(Point point) const
{
    return geometry::pixelAt(point, boundsSize(), {double(shot_.image.width()), double(shot_.image.height())});
}

SelectionMode SelectionView::mode() const
{
    return session_ ? session_->mode() : SelectionMode::area;
}

bool SelectionView::magnifierShown() const
{
    return session_ && mode() == SelectionMode::area && pointer_ && inside(bounds(), *pointer_)
        && Preferences::shared().captureMagnifier();
}

std::optional<ScreenColor> SelectionView::currentColour() const
{
    const desktop::Point global = desktop::screens::pointerLocation();
    const Point local{global.x - shot_.screen.frame.origin.x, global.y - shot_.screen.frame.origin.y};
    if (!inside(bounds(), local))
        return std::nullopt;
    return ScreenColor::fromImage(bitmap_, pixelAt(local));
}

void SelectionView::updateHover()
{
    hovered_.reset();
    if (!session_ || mode() != SelectionMode::window || !pointer_)
        return;
    for (const Target& target : targets_)
        if (inside(target.rect, *pointer_)) {
            hovered_ = target;
            return;
        }
}

void SelectionView::clearInteraction()
{
    measurement_.reset();
    selection_.reset();
    dragStart_.reset();
    hovered_.reset();
}

void SelectionView::move(Point point)
{
    const QRect before = movingPart();
    const auto hoveredBefore = hovered_ ? std::optional<std::uint32_t>(hovered_->number) : std::nullopt;
    pointer_ = point;
    updateHover();
    const auto hoveredAfter = hovered_ ? std::optional<std::uint32_t>(hovered_->number) : std::nullopt;
    if (hoveredBefore != hoveredAfter || mode() == SelectionMode::ruler)
        update();
    else
        update(before.united(movingPart()));
}

void SelectionView::press(Point point, bool option)
{
    if (!session_)
        return;
    switch (mode()) {
    case SelectionMode::colour:
        if (inside(bounds(), point))
            if (const auto colour = ScreenColor::fromImage(bitmap_, pixelAt(point)))
                session_->compare(*colour);
        return;
    case SelectionMode::ruler: {
        const ScreenRuler ruler(boundsSize(), {double(bitmap_.width), double(bitmap_.height)});
        const Point start = ruler.endpoint(point, option ? &bitmap_ : nullptr);
        dragStart_ = start;
        measurement_ = Measurement{start, start};
        update();
        break;
    }
    case SelectionMode::area:
    case SelectionMode::window:
        dragStart_ = point;
        break;
    }
    session_->pressed(this);
}

void SelectionView::drag(Point point, bool shift, bool option)
{
    if (mode() == SelectionMode::colour) {
        update();
        return;
    }
    if (!dragStart_)
        return;
    pointer_ = point;
    if (mode() == SelectionMode::ruler) {
        const ScreenRuler ruler(boundsSize(), {double(bitmap_.width), double(bitmap_.height)});
        measurement_ = Measurement{*dragStart_, ruler.endpoint(point, option ? &bitmap_ : nullptr)};
        update();
        return;
    }
    const Rect clipped = geometry::dragRect(*dragStart_, point, shift, bounds());
    selection_ = isNull(clipped) ? std::nullopt : std::optional<Rect>(clipped);
    update();
}

void SelectionView::release(Point point, bool shift, bool option)
{
    if (!session_)
        return;
    if (!dragStart_ && mode() != SelectionMode::window)
        return;
    if (mode() == SelectionMode::ruler) {
        drag(point, shift, option);
        dragStart_.reset();
        return;
    }
    dragStart_.reset();
    if (geometry::isChoosable(selection_)) {
        session_->finish(Selection::area(shot_, *selection_));
        return;
    }
    if (mode() == SelectionMode::window) {
        for (const Target& target : targets_)
            if (inside(target.rect, point)) {
                session_->finish(Selection::window(target.number, shot_, intersection(target.rect, bounds())));
                return;
            }
    }
    if (mode() == SelectionMode::area && !selection_) {
        session_->finish(Selection::screen(shot_));
        return;
    }
    selection_.reset();
    update();
}

void SelectionView::mousePressEvent(QMouseEvent* event)
{
    press(viewPoint(event->position()), event->modifiers() & Qt::AltModifier);
}

void SelectionView::mouseMoveEvent(QMouseEvent* event)
{
    const Point point = viewPoint(event->position());
    if (event->buttons() & Qt::LeftButton)
        drag(point, event->modifiers() & Qt::ShiftModifier, event->modifiers() & Qt::AltModifier);
    else
        move(point);
}

void SelectionView::mouseReleaseEvent(QMouseEvent* event)
{
    release(viewPoint(event->position()), event->modifiers() & Qt::ShiftModifier, event->modifiers() & Qt::AltModifier);
}

void SelectionView::leaveEvent(QEvent*)
{
    if (mode() == SelectionMode::colour)
        update();
}

Size SelectionView::readoutSize(int lineCount, double widestLine, bool magnify)
{
    const double extra = magnify ? 144 : 0;
    return {std::ceil(widestLine) + 24 + extra, std::max(extra, 21.0 * lineCount + 12)};
}

QRect SelectionView::movingPart() const
{
    if (!pointer_)
        return {};
    if (magnifierShown())
        return qtRect(grown(CaptureGeometry::loupeFrame(*pointer_, loupeSize, bounds(), loupeGap), 2)).toAlignedRect();
    if (mode() == SelectionMode::colour)
        return rect();
    return {};
}

void SelectionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QRectF(rect()), frozen_);
    if (!session_)
        return;
    if (mode() == SelectionMode::ruler) {
        drawRuler(painter);
        return;
    }
    if (mode() == SelectionMode::colour) {
        drawInspector(painter);
        return;
    }

    QPainterPath cutOut;
    if (selection_)
        cutOut.addRect(qtRect(*selection_));
    else if (hovered_)
        cutOut.addRoundedRect(qtRect(hovered_->rect), 14, 14);
    QPainterPath dimming;
    dimming.setFillRule(Qt::OddEvenFill);
    dimming.addRect(QRectF(rect()));
    dimming.addPath(cutOut);
    painter.fillPath(dimming, black(0.35));

    if (cutOut.isEmpty()) {
        if (mode() == SelectionMode::area && ghost_)
            drawGhost(painter, *ghost_);
        drawHint(painter);
    } else if (hovered_) {
        painter.fillPath(cutOut, white(0.15));
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawPath(cutOut);
        drawSizeLabel(painter, hovered_->rect);
    } else {
        painter.setPen(QPen(white(), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(qtRect(grown(*selection_, 0.5)));
        drawSizeLabel(painter, *selection_);
    }
    if (magnifierShown())
        drawLoupe(painter, *pointer_, std::nullopt);
}

void SelectionView::drawGhost(QPainter& painter, const Rect& area)
{
    painter.fillRect(qtRect(area), white(0.07));
    QPen dashed(white(0.85), 1.5);
    dashed.setDashPattern({6 / 1.5, 4 / 1.5});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(qtRect(grown(area, 0.5)));

    const QString text = L("⏎  Capture this area again");
    const QFont font = interfaceFont(12, 0.3);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    const Rect box = makeRect(midX(area) - width / 2 - 10, midY(area) - height / 2 - 5, width + 20, height + 10);
    if (!(area.width() > box.width() && area.height() > box.height()))
        return;
    QPainterPath capsule;
    capsule.addRoundedRect(qtRect(box), box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, black(0.6));
    painter.setFont(font);
    painter.setPen(white());
    painter.drawText(qtRect(makeRect(box.minX() + 10, box.minY() + 5, width, height)), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void SelectionView::drawHint(QPainter& painter)
{
    QString text;
    if (mode() == SelectionMode::window) {
        text = L("Click a window");
        if (session_->allowsWindows())
            text += L("  ·  Space: select an area");
    } else {
        text = session_->prompt() + L("  ·  Click: whole screen");
        if (Preferences::shared().captureMagnifier())
            text += L("  ·  C: copy colour");
        text += L("  ·  R: ruler  ·  P: colours");
        if (session_->allowsWindows())
            text += L("  ·  Space: pick a window");
    }
    text += L("  ·  Esc: cancel");
    const QFont font = interfaceFont(13, 0.23);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    const Rect box = makeRect(boundsSize().width / 2 - width / 2 - 14, boundsSize().height - height - 80, width + 28, height + 14);
    QPainterPath path;
    path.addRoundedRect(qtRect(box), 9, 9);
    painter.fillPath(path, black(0.65));
    painter.setFont(font);
    painter.setPen(white());
    painter.drawText(qtRect(makeRect(box.minX() + 14, box.minY() + 7, width, height)), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void SelectionView::drawSizeLabel(QPainter& painter, const Rect& area)
{
    const QString text = QString::fromStdString(geometry::sizeLabel(area, scaleX()));
    const QFont font = monospacedFont(11);
    const QFontMetricsF metrics(font);
    const Size textSize{metrics.horizontalAdvance(text), metrics.height()};
    const Point origin = geometry::sizeLabelOrigin(area, textSize, boundsSize().width);
    QPainterPath path;
    path.addRoundedRect(qtRect(makeRect(origin.x, origin.y, textSize.width + 10, textSize.height + 4)), 4, 4);
    painter.fillPath(path, black(0.7));
    painter.setFont(font);
    painter.setPen(white());
    painter.drawText(qtRect(makeRect(origin.x + 5, origin.y + 2, textSize.width, textSize.height)), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void SelectionView::drawLoupe(QPainter& painter, Point at, std::optional<Point> lensOrigin)
{
    const Rect frame = CaptureGeometry::loupeFrame(at, loupeSize, bounds(), loupeGap);
    const Point origin = lensOrigin.value_or(Point{frame.minX(), frame.minY() + 26});
    const Rect lens = makeRect(origin.x, origin.y, loupeSide, loupeSide);
    const Point centre = pixelAt(at);
    const Size imageSize{double(frozen_.width()), double(frozen_.height())};
    const Rect sample = CaptureGeometry::sampleRect(centre, loupeRadius, imageSize);
    const QImage cut = frozen_.copy(int(sample.minX()), int(sample.minY()), int(sample.width()), int(sample.height()));
    if (cut.isNull())
        return;

    painter.save();
    QPainterPath lensPath;
    lensPath.addRoundedRect(qtRect(lens), 10, 10);
    painter.fillPath(lensPath, Qt::black);
    painter.setClipPath(lensPath);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QImage unscaled = cut;
    unscaled.setDevicePixelRatio(1);
    painter.drawImage(qtRect(makeRect(lens.minX(), maxY(lens) - sample.height() * cell, sample.width() * cell, sample.height() * cell)), unscaled);
    QPainterPath grid;
    for (int i = 1; i <= 2 * loupeRadius; ++i) {
        grid.moveTo(toQtPoint(lens.minX() + cell * i, lens.minY()));
        grid.lineTo(toQtPoint(lens.minX() + cell * i, maxY(lens)));
        grid.moveTo(toQtPoint(lens.minX(), lens.minY() + cell * i));
        grid.lineTo(toQtPoint(maxX(lens), lens.minY() + cell * i));
    }
    painter.setPen(QPen(black(0.12), 0.5));
    painter.drawPath(grid);
    const double cellX = (centre.x - sample.minX()) * cell + lens.minX();
    const double cellY = maxY(lens) - (centre.y - sample.minY() + 1) * cell;
    painter.setPen(QPen(white(), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(qtRect(grown(makeRect(cellX, cellY, cell, cell), 0.5)));
    painter.restore();

    QPainterPath border;
    border.addRoundedRect(qtRect(grown(lens, -0.5)), 10, 10);
    painter.setPen(QPen(white(0.8), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(border);
    if (lensOrigin)
        return;

    const Point under = pointer_ ? pixelAt(*pointer_) : centre;
    const auto rgb = pixelColor(frozen_, under.x, under.y);
    const auto centreRgb = pixelColor(frozen_, centre.x, centre.y);
    const std::optional<QString> hex =
        rgb ? std::optional(QString::fromStdString(CaptureGeometry::hex((*rgb)[0], (*rgb)[1], (*rgb)[2]))) : std::nullopt;
    const Rect strip = makeRect(frame.minX(), frame.minY(), loupeSide, 20);
    QPainterPath stripPath;
    stripPath.addRoundedRect(qtRect(strip), 6, 6);
    painter.fillPath(stripPath, black(0.75));
    if (centreRgb) {
        QPainterPath swatch;
        swatch.addRoundedRect(qtRect(makeRect(strip.minX() + 5, strip.minY() + 5, 10, 10)), 2, 2);
        painter.fillPath(swatch, QColor((*centreRgb)[0], (*centreRgb)[1], (*centreRgb)[2]));
    }
    painter.setPen(white());
    loupeReadout::draw(painter, qtRect(strip), loupeReadout::text(hex, qint64(centre.x), qint64(centre.y)));
}

void SelectionView::drawReadout(QPainter& painter, const QStringList& lines, std::optional<Point> near, bool magnify)
{
    const QFont font = monospacedFont(12);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const Size size = readoutSize(int(lines.size()), widest, magnify);
    const Rect box = near ? CaptureGeometry::loupeFrame(*near, size, bounds(), loupeGap)
                          : makeRect(boundsSize().width / 2 - size.width / 2, boundsSize().height - size.height - 60,
                              size.width, size.height);
    QPainterPath path;
    path.addRoundedRect(qtRect(box), 9, 9);
    painter.fillPath(path, black(0.88));
    if (magnify && near)
        drawLoupe(painter, *near, Point{box.minX() + 8, midY(box) - 66});
    const double extra = magnify ? 144 : 0;
    painter.setFont(font);
    painter.setPen(white());
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(box.minX() + 12 + extra, boundsSize().height - (maxY(box) - 23 - 21 * i)), lines[i]);
}

void SelectionView::drawRuler(QPainter& painter)
{
    const QString instruction = L("Drag to measure · ⌥ Snap to edges · R Back · Esc Exit");
    if (!measurement_) {
        drawReadout(painter, {instruction}, std::nullopt, false);
        return;
    }
    const auto [start, end] = *measurement_;
    QPainterPath path;
    path.addRect(qtRect(CaptureGeometry::rect(start, end)));
    path.moveTo(toQtPoint(start.x, start.y));
    path.lineTo(toQtPoint(end.x, end.y));
    path.addEllipse(toQtPoint(start.x, start.y), 3, 3);
    path.addEllipse(toQtPoint(end.x, end.y), 3, 3);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawPath(path);
    painter.setPen(QPen(QColor(255, 214, 10), 1));
    painter.drawPath(path);
    const ScreenRuler ruler(boundsSize(), {double(bitmap_.width), double(bitmap_.height)});
    drawReadout(painter, {QString::fromStdString(ruler.label(start, end)), instruction}, end, false);
}

void SelectionView::drawInspector(QPainter& painter)
{
    const desktop::Point global = desktop::screens::pointerLocation();
    const Point at{global.x - shot_.screen.frame.origin.x, global.y - shot_.screen.frame.origin.y};
    if (!inside(bounds(), at))
        return;
    const auto colour = ScreenColor::fromImage(bitmap_, pixelAt(at));
    if (!colour)
        return;
    QStringList lines;
    const auto formats = colour->formats();
    for (int i = 0; i < int(formats.size()); ++i)
        lines << QStringLiteral("%1  %2").arg(i + 1).arg(QString::fromStdString(formats[i]));
    if (const auto& reference = session_->reference()) {
        const double ratio = reference->contrast(*colour);
        lines << QString::asprintf("%s  %.2f:1  WCAG (sRGB)", reference->hex().c_str(), ratio);
        lines << L("Normal %@  ·  Large %@", ScreenColor::grade(ratio, false), ScreenColor::grade(ratio, true));
    }
    lines << L("Click to compare · 1–5 Copy · P Back · Esc Exit");
    drawReadout(painter, lines, at, true);
}

} // namespace quillmere
