#include "app/imaging/AnnotationRenderer.h"

#include "app/imaging/ClippedGeometry.h"
#include "app/imaging/ImageFilters.h"
#include "app/imaging/PictureMemory.h"
#include "app/imaging/StrokeMask.h"
#include "core/capture/CaptureGeometry.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cmath>
#include <list>
#include <mutex>
#include <thread>

namespace quillmere {

namespace {

using Shape = Annotation::Shape;
namespace Clip = ClippedGeometry;

// Longest stretch of a polyline handed to the painter at once: stroking one
// long self-crossing path costs far more than linear time.
constexpr qsizetype kChunk = 16;

QPointF toQt(Point p) { return {p.x, p.y}; }
QRectF toQt(const Rect& r) { return QRectF(r.origin.x, r.origin.y, r.size.width, r.size.height).normalized(); }
Rect fromQt(const QRectF& r) { return makeRect(r.x(), r.y(), r.width(), r.height()); }

QColor toQt(const DocumentColor& c)
{
    return QColor::fromRgbF(static_cast<float>(std::clamp(c.red, 0.0, 1.0)), static_cast<float>(std::clamp(c.green, 0.0, 1.0)),
                            static_cast<float>(std::clamp(c.blue, 0.0, 1.0)), static_cast<float>(std::clamp(c.alpha, 0.0, 1.0)));
}

QColor opaque(QColor c)
{
    c.setAlphaF(1);
    return c;
}

QRectF grown(const QRectF& r, double d) { return r.adjusted(-d, -d, d, d); }

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(const Rect& r) { return finite(r.origin) && std::isfinite(r.size.width) && std::isfinite(r.size.height); }

QRectF enclosing(const QPolygonF& points)
{
    if (points.isEmpty())
        return {};
    double x0 = points[0].x(), y0 = points[0].y(), x1 = x0, y1 = y0;
    for (const QPointF& p : points) {
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

QPolygonF polyline(const std::vector<Point>& points)
{
    QPolygonF out;
    out.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& p : points)
        out.push_back(toQt(p));
    return out;
}

} // namespace

// Blurred text shadows keyed by everything that shapes them, so a redraw of
// unchanged text (the canvas redraws every mark while one is dragged) does not
// blur again. Shared by copies of a renderer, possibly on several threads.
class TextShadowCache {
public:
    struct Key {
        std::string text;
        double pixels;
        QRgb color;
        double m11, m12, m21, m22; // the transform's linear part
        int fractionX, fractionY;  // sub-pixel position, in eighths
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        QImage image;
        QPointF origin;   // relative to the text origin's whole device pixel
        double scale = 1; // device pixels per pixel of the image
    };

    std::optional<Entry> find(const Key& key)
    {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) {
                entries_.splice(entries_.begin(), entries_, it);
                return it->second;
            }
        }
        return std::nullopt;
    }

    void store(Key key, Entry entry)
    {
        std::lock_guard lock(mutex_);
        entries_.emplace_front(std::move(key), std::move(entry));
        if (entries_.size() > kCapacity)
            entries_.pop_back();
    }

private:
    static constexpr std::size_t kCapacity = 64;
    std::mutex mutex_;
    std::list<std::pair<Key, Entry>> entries_;
};

// What one drawing pass knows about its painter. Device space is where the
// painter's combined transform leads: the target's own pixels, with any
// pixel ratio the painter carries (a grab, an image at ratio 2) already in it.
struct PaintFrame {
    QTransform transform;  // user space (picture pixels) to device space
    QRectF deviceVisible;  // device-space area that can change
    QRectF visible;        // the same in user space
    QSize picture;

    static PaintFrame of(QPainter& painter, QSize picture)
    {
        PaintFrame f;
        f.picture = picture;
        f.transform = painter.combinedTransform();
        // The engine's device is the one whose pixels are written; a
        // redirected painter's own device (a widget being grabbed) counts
        // in its logical units instead.
        const QPaintEngine* engine = painter.paintEngine();
        const QPaintDevice* device = engine && engine->paintDevice() ? engine->paintDevice() : painter.device();
        QRectF deviceRect(0, 0, device ? device->width() : 0, device ? device->height() : 0);
        if (painter.hasClipping())
            deviceRect &= f.transform.mapRect(painter.clipBoundingRect());
        f.deviceVisible = deviceRect;
        bool invertible = false;
        const QTransform inverse = f.transform.inverted(&invertible);
        f.visible = invertible ? inverse.mapRect(deviceRect) : QRectF();
        return f;
    }

    bool shows(const Rect& painted) const
    {
        if (isNull(painted) || !finite(painted))
            return false;
        return toQt(painted).intersects(visible) || (painted.size.width == 0 && visible.contains(toQt(painted.origin)));
    }

    // The device-space pixels covering a user-space area, within what shows.
    QRect deviceArea(const QRectF& user, double margin = 0) const
    {
        const QRectF mapped = grown(transform.mapRect(user), margin) & deviceVisible;
        return mapped.isEmpty() ? QRect() : mapped.toAlignedRect();
    }
};

namespace {

using Frame = PaintFrame;

// Strokes a polyline with the painter's pen: only the parts near what shows,
// in chunks, so the work is linear in the points that matter.
void strokePolyline(QPainter& painter, const QPolygonF& points, bool closed, const Frame& f)
{
    if (points.isEmpty())
        return;
    const QPen pen = painter.pen();
    const double width = pen.widthF();
    const QRectF area = grown(f.visible, width + 2);
    if (points.size() == 1 || enclosing(points).isNull()) {
        // A dot: the cap of a segment of no length.
        const QPointF p = points[0];
        if (!area.contains(p))
            return;
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(pen.color());
        if (pen.capStyle() == Qt::RoundCap)
            painter.drawEllipse(p, width / 2, width / 2);
        else if (pen.capStyle() == Qt::SquareCap)
            painter.drawRect(QRectF(p.x() - width / 2, p.y() - width / 2, width, width));
        painter.restore();
        return;
    }
    const QRectF extent = enclosing(points);
    if (points.size() <= kChunk && area.contains(extent)) {
        closed ? painter.drawPolygon(points) : painter.drawPolyline(points);
        return;
    }
    for (const QPolygonF& run : Clip::runsWithin(points, area, closed)) {
        for (qsizetype start = 0; start + 1 < run.size(); start += kChunk - 1) {
            const qsizetype count = std::min(kChunk, run.size() - start);
            painter.drawPolyline(run.constData() + start, static_cast<int>(count));
        }
    }
}

// Makes the painter's user space its device space. Resetting the world
// transform alone leaves the pixel ratio a painter may carry in place.
void useDevicePixels(QPainter& painter)
{
    painter.resetTransform();
    bool invertible = false;
    const QTransform rest = painter.combinedTransform().inverted(&invertible);
    if (invertible)
        painter.setWorldTransform(rest);
}

// Composites a layer of device pixels once, at `at`.
void composite(QPainter& painter, QPoint at, const QImage& layer, double opacity, QPainter::CompositionMode mode)
{
    if (layer.isNull())
        return;
    painter.save();
    useDevicePixels(painter);
    painter.setOpacity(painter.opacity() * opacity);
    painter.setCompositionMode(mode);
    painter.drawImage(at, layer);
    painter.restore();
}

// Draws into an offscreen layer over `area` (device pixels) with the same
// transform, then composites the layer once.
template <class Paint>
void throughLayer(QPainter& painter, const Frame& f, QRect area, double opacity, QPainter::CompositionMode mode,
                  Paint&& paint)
{
    if (area.isEmpty())
        return;
    QImage layer = newPicture(area.size());
    if (layer.isNull())
        return;
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.setTransform(f.transform * QTransform::fromTranslate(-area.x(), -area.y()));
        paint(lp);
    }
    composite(painter, area.topLeft(), layer, opacity, mode);
}

// A freehand stroke (pen, highlighter) over `area`: rasterised directly, so
// a stroke crossing itself blends once and long strokes stay linear; through
// the painter's own stroker only under a turning or uneven transform.
void freehand(QPainter& painter, const Frame& f, QRect area, const QPolygonF& points, double width, bool squareEnds,
              const QColor& color, double opacity, QPainter::CompositionMode mode)
{
    if (area.isEmpty())
        return;
    const QTransform& t = f.transform;
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() <= 0) {
        throughLayer(painter, f, area, opacity, mode, [&](QPainter& lp) {
            lp.setPen(QPen(color, width, Qt::SolidLine, squareEnds ? Qt::SquareCap : Qt::RoundCap, Qt::RoundJoin));
            strokePolyline(lp, points, false, f);
        });
        return;
    }
    QPolygonF device;
    device.reserve(points.size());
    for (const QPointF& p : points)
        device.push_back(t.map(p));
    const QImage layer = StrokeMask::painted(device, width * t.m11(), squareEnds, color, area);
    composite(painter, area.topLeft(), layer, opacity, mode);
}

void fillPolygon(QPainter& painter, const QPolygonF& polygon, const QColor& color, const Frame& f)
{
    const QRectF area = grown(f.visible, 2);
    const QRectF extent = enclosing(polygon);
    if (!extent.intersects(area) && !(extent.isEmpty() && area.contains(extent.topLeft())))
        return;
    const QPolygonF shape = Clip::isModest(extent) ? polygon : Clip::clipped(polygon, area);
    if (shape.size() < 3)
        return;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(shape, Qt::WindingFill);
    painter.restore();
}

QPainterPath roundedRectPath(const QRectF& rect, double radius, const Frame& f)
{
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    QPainterPath path;
    if (Clip::isModest(rect)) {
        path.addRoundedRect(rect, r, r);
    } else {
        const QRectF area = grown(f.visible, 2);
        path.addPolygon(Clip::clipped(Clip::roundedRectOutline(rect, r, area), area));
        path.closeSubpath();
    }
    return path;
}

QPen strokePen(const QColor& color, double width, Qt::PenCapStyle cap = Qt::RoundCap)
{
    return QPen(color, std::max(width, 0.0), Qt::SolidLine, cap, Qt::RoundJoin);
}

// Glyphs may reach beyond their advance box; this much is allowed for.
double textOverhang(double pixels) { return 0.25 * pixels + 1; }

} // namespace

AnnotationRenderer::AnnotationRenderer() : shadows_(std::make_shared<TextShadowCache>()) {}

AnnotationRenderer::AnnotationRenderer(QImage image, std::optional<QImage> pixelated, std::optional<QImage> blurred)
    : image_(std::move(image))
    , pixelated_(std::move(pixelated))
    , blurred_(std::move(blurred))
    , shadows_(std::make_shared<TextShadowCache>())
{
}

AnnotationRenderer AnnotationRenderer::of(const QImage& image)
{
    // The two copies side by side: opening an editor waits for the slower only.
    const QImage forBlur = image;
    QImage blurred;
    std::optional<std::jthread> helper;
    try {
        helper.emplace([&blurred, forBlur] {
            try {
                blurred = blur(forBlur);
            } catch (...) {
                blurred = QImage(); // no memory: no blurred copy
            }
        });
    } catch (const std::system_error&) {
        blurred = blur(forBlur); // no thread to be had
    }
    std::optional<QImage> pixelated = pixelate(image);
    helper.reset(); // joins
    return AnnotationRenderer(image, std::move(pixelated), std::move(blurred));
}

double AnnotationRenderer::pixelateCell(QSize size)
{
    return std::max(10.0, std::max(size.width(), size.height()) / 90.0);
}

double AnnotationRenderer::blurSigma(QSize size)
{
    return std::max(8.0, std::max(size.width(), size.height()) / 120.0);
}

QColor AnnotationRenderer::contrasting(const DocumentColor& color)
{
    const double luminance = 0.299 * color.red + 0.587 * color.green + 0.114 * color.blue;
    return luminance > 0.6 ? QColor(Qt::black) : QColor(Qt::white);
}

std::optional<QImage> AnnotationRenderer::pixelate(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = source.width(), h = source.height();
    const double cell = pixelateCell(source.size());
    // Cells are laid from the bottom-left corner; a pixel belongs to the cell
    // its centre falls in. Cells are at least ten pixels wide, so every column
    // of cells holds a run of pixels: `runs[c]` is the first x of column c.
    std::vector<int> runs;
    for (int x = 0; x < w; ++x) {
        if (static_cast<int>(std::floor((x + 0.5) / cell)) == static_cast<int>(runs.size()))
            runs.push_back(x);
    }
    runs.push_back(w);
    std::vector<int> row(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        row[y] = static_cast<int>(std::floor((h - y - 0.5) / cell));
    const int columns = static_cast<int>(runs.size()) - 1, rows = row[0] + 1;
    struct Sum {
        std::uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
    };
    std::vector<Sum> sums(static_cast<std::size_t>(columns) * rows);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        Sum* cells = sums.data() + static_cast<std::size_t>(row[y]) * columns;
        for (int c = 0; c < columns; ++c) {
            // One run is at most a cell wide: its sums fit 32 bits.
            std::uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int x = runs[c]; x < runs[c + 1]; ++x) {
                const QRgb p = line[x];
                a += qAlpha(p);
                r += qRed(p);
                g += qGreen(p);
                b += qBlue(p);
            }
            Sum& s = cells[c];
            s.a += a;
            s.r += r;
            s.g += g;
            s.b += b;
            s.n += static_cast<std::uint64_t>(runs[c + 1] - runs[c]);
        }
    }
    std::vector<QRgb> colors(sums.size());
    for (std::size_t i = 0; i < sums.size(); ++i) {
        const Sum& s = sums[i];
        if (s.n == 0)
            continue;
        const auto avg = [&](std::uint64_t v) { return static_cast<int>((v + s.n / 2) / s.n); };
        colors[i] = qRgba(avg(s.r), avg(s.g), avg(s.b), avg(s.a));
    }
    QImage out = newPicture(QSize(w, h));
    if (out.isNull())
        return std::nullopt;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (y > 0 && row[y] == row[y - 1]) {
            std::memcpy(line, out.constScanLine(y - 1), static_cast<std::size_t>(w) * sizeof(QRgb));
            continue;
        }
        const QRgb* cells = colors.data() + static_cast<std::size_t>(row[y]) * columns;
        for (int c = 0; c < columns; ++c)
            std::fill(line + runs[c], line + runs[c + 1], cells[c]);
    }
    return out;
}

QImage AnnotationRenderer::blur(const QImage& image)
{
    return ImageFilters::blurred(image, blurSigma(image.size()));
}

Rect AnnotationRenderer::paintedArea(const Annotation& mark) const
{
    return plan(mark).area;
}

AnnotationRenderer::Plan AnnotationRenderer::plan(const Annotation& mark) const
{
    Plan plan;
    if (const auto* s = mark.shape.as<Shape::Text>()) {
        plan.text = text_.prepare(s->string, s->fontSize, FontWeight::semibold);
        if (plan.text) {
            const Size size = plan.text->size();
            const double reach = ImageFilters::shadowReach(s->fontSize * 0.12) + textOverhang(s->fontSize);
            plan.area = fromQt(grown(QRectF(toQt(s->origin), QSizeF(size.width, size.height)), reach));
        } else {
            plan.area = nullRect();
        }
        return plan;
    }
    plan.area = areaOf(mark);
    return plan;
}

Rect AnnotationRenderer::areaOf(const Annotation& mark) const
{
    const double w = std::max(mark.width, 0.0);
    const QRectF picture(0, 0, image_.width(), image_.height());
    const auto around = [](const QRectF& r, double d) { return fromQt(grown(r, d)); };
    return std::visit(
        [&](const auto& s) -> Rect {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, Shape::Arrow>) {
                const auto g = CaptureGeometry::arrow(s.tail, s.tip, w);
                return around(enclosing(QPolygonF({toQt(s.tail), toQt(g.tip), toQt(g.left), toQt(g.right)})), w / 2 + 1);
            } else if constexpr (std::is_same_v<T, Shape::Line>) {
                return around(enclosing(QPolygonF({toQt(s.start), toQt(s.end)})), w / 2 + 1);
            } else if constexpr (std::is_same_v<T, Shape::Rectangle> || std::is_same_v<T, Shape::Ellipse>) {
                return around(toQt(s.rect), w / 2 + 1);
            } else if constexpr (std::is_same_v<T, Shape::Pen>) {
                return s.points.empty() ? nullRect() : around(enclosing(polyline(s.points)), w / 2 + 1);
            } else if constexpr (std::is_same_v<T, Shape::Highlighter>) {
                // Square caps four widths wide, turned up to 45°.
                return s.points.empty() ? nullRect() : around(enclosing(polyline(s.points)), 2 * w * M_SQRT2 + 1);
            } else if constexpr (std::is_same_v<T, Shape::Text>) {
                return nullRect(); // measured by plan()
            } else if constexpr (std::is_same_v<T, Shape::Counter>) {
                const double r = Annotation::counterRadius(w);
                return around(QRectF(s.center.x - r, s.center.y - r, 2 * r, 2 * r), 1);
            } else if constexpr (std::is_same_v<T, Shape::Pixelate> || std::is_same_v<T, Shape::Blur>) {
                const QRectF shown = grown(toQt(s.rect), 1) & picture;
                return shown.isEmpty() ? nullRect() : fromQt(shown);
            } else if constexpr (std::is_same_v<T, Shape::Spotlight>) {
                return fromQt(picture);
            } else {
                QRectF area = toQt(s.paintedCover(text_));
                if (!s.inserted().empty())
                    area |= grown(toQt(s.textRect(text_)), textOverhang(s.size()));
                if (const auto tail = s.tailArea()) {
                    const Point at = s.tailOrigin(text_);
                    area |= QRectF(at.x, at.y, tail->size.width, tail->size.height);
                }
                return around(area, 1);
            }
        },
        mark.shape.value);
}

void AnnotationRenderer::draw(const Annotation& mark, QPainter& painter) const
{
    const PaintFrame frame = PaintFrame::of(painter, image_.size());
    const Plan planned = plan(mark);
    if (frame.shows(planned.area))
        drawMark(mark, planned, painter, frame);
}

AnnotationRenderer::MarkList AnnotationRenderer::listOf(const std::vector<Annotation>& marks)
{
    MarkList list;
    list.reserve(marks.size());
    for (const Annotation& mark : marks)
        list.push_back(&mark);
    return list;
}

AnnotationRenderer::MarkList AnnotationRenderer::listOf(const std::vector<AnnotationRef>& marks)
{
    MarkList list;
    list.reserve(marks.size());
    for (const AnnotationRef& mark : marks)
        list.push_back(mark.get());
    return list;
}

void AnnotationRenderer::drawAll(const std::vector<Annotation>& marks, QPainter& painter) const
{
    drawList(listOf(marks), painter);
}

void AnnotationRenderer::drawAll(const std::vector<AnnotationRef>& marks, QPainter& painter) const
{
    drawList(listOf(marks), painter);
}

void AnnotationRenderer::drawList(const MarkList& marks, QPainter& painter) const
{
    drawPass(marks, plans(marks), painter, PaintFrame::of(painter, image_.size()));
}

std::vector<AnnotationRenderer::Plan> AnnotationRenderer::plans(const MarkList& marks) const
{
    std::vector<Plan> list;
    list.reserve(marks.size());
    for (const Annotation* mark : marks)
        list.push_back(plan(*mark));
    return list;
}

void AnnotationRenderer::drawPass(const MarkList& marks, const std::vector<Plan>& plans,
                                  QPainter& painter, const PaintFrame& frame) const
{
    const auto changesPicture = [](const Annotation& m) {
        const auto kind = m.shape.kind();
        return kind == Shape::Case::pixelate || kind == Shape::Case::blur || kind == Shape::Case::retext;
    };
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (changesPicture(*marks[i]) && frame.shows(plans[i].area))
            drawMark(*marks[i], plans[i], painter, frame);
    }
    dimOutsideSpotlights(marks, painter, frame);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (!changesPicture(*marks[i]) && marks[i]->shape.kind() != Shape::Case::spotlight
            && frame.shows(plans[i].area))
            drawMark(*marks[i], plans[i], painter, frame);
    }
}

void AnnotationRenderer::dimOutsideSpotlights(const MarkList& marks, QPainter& painter, const PaintFrame& f) const
{
    std::vector<QRectF> spots;
    for (const Annotation* mark : marks) {
        if (const auto* s = mark->shape.as<Shape::Spotlight>(); s && finite(s->rect))
            spots.push_back(toQt(s->rect));
    }
    if (spots.empty())
        return;
    // One shade layer with every spotlight cleared out of it: the picture
    // minus the union of the spotlights is dimmed, overlaps included.
    const QRectF picture(0, 0, image_.width(), image_.height());
    const double radius = std::min(picture.width(), picture.height()) * 0.012;
    throughLayer(painter, f, f.deviceArea(picture), 1, QPainter::CompositionMode_SourceOver, [&](QPainter& lp) {
        lp.fillRect(picture, QColor(0, 0, 0, 140)); // black at 0.55
        lp.setCompositionMode(QPainter::CompositionMode_Clear);
        lp.setPen(Qt::NoPen);
        lp.setBrush(Qt::black);
        for (const QRectF& spot : spots) {
            if (grown(spot, 1).intersects(f.visible))
                lp.drawPath(roundedRectPath(spot, radius, f));
        }
    });
}

void AnnotationRenderer::drawMark(const Annotation& mark, const Plan& plan, QPainter& painter, const PaintFrame& f) const
{
    const Rect& painted = plan.area;
    const QColor color = toQt(mark.color);
    const double w = std::max(mark.width, 0.0);
    if (!std::isfinite(mark.width))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(strokePen(color, w));
    painter.setBrush(Qt::NoBrush);

    std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, Shape::Arrow>) {
                if (!finite(s.tail) || !finite(s.tip))
                    return;
                const auto g = CaptureGeometry::arrow(s.tail, s.tip, w);
                strokePolyline(painter, QPolygonF({toQt(s.tail), toQt(g.shaftEnd)}), false, f);
                fillPolygon(painter, QPolygonF({toQt(g.tip), toQt(g.left), toQt(g.right)}), color, f);
            } else if constexpr (std::is_same_v<T, Shape::Line>) {
                if (finite(s.start) && finite(s.end))
                    strokePolyline(painter, QPolygonF({toQt(s.start), toQt(s.end)}), false, f);
            } else if constexpr (std::is_same_v<T, Shape::Rectangle>) {
                if (!finite(s.rect))
                    return;
                const QRectF r = toQt(s.rect);
                if (Clip::isModest(grown(r, w)))
                    painter.drawRect(r);
                else
                    strokePolyline(painter, QPolygonF(r), true, f);
            } else if constexpr (std::is_same_v<T, Shape::Ellipse>) {
                if (!finite(s.rect))
                    return;
                const QRectF r = toQt(s.rect);
                if (Clip::ellipseBandMisses(r, w / 2 + 1, f.visible))
                    return;
                if (Clip::isModest(grown(r, w)))
                    painter.drawEllipse(r);
                else
                    strokePolyline(painter, Clip::ellipseOutline(r, grown(f.visible, w + 2)), true, f);
            } else if constexpr (std::is_same_v<T, Shape::Pen>) {
                freehand(painter, f, f.deviceArea(toQt(painted)), polyline(s.points), w, false, opaque(color),
                         color.alphaF(), QPainter::CompositionMode_SourceOver);
            } else if constexpr (std::is_same_v<T, Shape::Highlighter>) {
                // Multiplied at 40 %: the picture's dark text stays readable.
                freehand(painter, f, f.deviceArea(toQt(painted)), polyline(s.points), 4 * w, true, opaque(color),
                         0.4 * color.alphaF(), QPainter::CompositionMode_Multiply);
            } else if constexpr (std::is_same_v<T, Shape::Text>) {
                if (plan.text)
                    drawText(s, mark.color, *plan.text, painter, f);
            } else if constexpr (std::is_same_v<T, Shape::Counter>) {
                if (!finite(s.center))
                    return;
                const double r = Annotation::counterRadius(w);
                const QRectF disc(s.center.x - r, s.center.y - r, 2 * r, 2 * r);
                if (Clip::isModest(disc)) {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(color);
                    painter.drawEllipse(disc);
                } else {
                    fillPolygon(painter, Clip::ellipseOutline(disc, grown(f.visible, 2)), color, f);
                }
                if (const auto number = text_.prepare(std::to_string(s.number), r * 1.1, FontWeight::bold)) {
                    const Size size = number->size();
                    text_.draw(painter, *number, QPointF(s.center.x - size.width / 2, s.center.y - size.height / 2),
                               contrasting(mark.color), f.visible);
                }
            } else if constexpr (std::is_same_v<T, Shape::Pixelate>) {
                if (pixelated_ && finite(s.rect))
                    showCopy(*pixelated_, painter, toQt(s.rect), 0, f);
            } else if constexpr (std::is_same_v<T, Shape::Blur>) {
                if (blurred_ && finite(s.rect)) {
                    const QRectF r = toQt(s.rect);
                    showCopy(*blurred_, painter, r, std::min(r.width(), r.height()) * 0.08, f);
                }
            } else if constexpr (std::is_same_v<T, Shape::Spotlight>) {
                // The shade is drawn for all spotlights at once.
            } else {
                drawRetext(s, painter, f);
            }
        },
        mark.shape.value);
    painter.restore();
}

void AnnotationRenderer::showCopy(const QImage& copy, QPainter& painter, const QRectF& rect, double radius,
                                  const PaintFrame& f) const
{
    const QRectF picture(0, 0, image_.width(), image_.height());
    const QRectF shown = rect & grown(picture & f.visible, 2);
    if (shown.isEmpty())
        return;
    painter.save();
    if (radius > 0 && !(rect.adjusted(radius, 0, -radius, 0).contains(shown) || rect.adjusted(0, radius, 0, -radius).contains(shown)))
        painter.setClipPath(roundedRectPath(rect, radius, f), Qt::IntersectClip);
    else
        painter.setClipRect(shown, Qt::IntersectClip);
    painter.drawImage(picture, copy);
    painter.restore();
}

void AnnotationRenderer::drawText(const Shape::Text& text, const DocumentColor& ink, const MarkText::Prepared& prepared,
                                  QPainter& painter, const PaintFrame& f) const
{
    const double pixels = text.fontSize;
    if (!finite(text.origin))
        return;
    const QPointF origin = toQt(text.origin);
    const Size size = prepared.size();
    const QRectF box(origin, QSizeF(size.width, size.height));

    // The shadow: the text's silhouette blurred by 0.12 × its size, in the
    // colour that contrasts with the text at 0.6; like the platform's
    // shadows its blur is measured in device pixels.
    const QColor color = toQt(ink);
    QColor shade = contrasting(ink);
    shade.setAlphaF(0.6f);
    const double blur = pixels * 0.12;
    const int reach = ImageFilters::shadowReach(blur);
    const QRectF inked = f.transform.mapRect(grown(box, textOverhang(pixels)));
    const QRect area = (inked & grown(f.deviceVisible, reach)).toAlignedRect();
    if (!area.isEmpty()) {
        const QPointF deviceOrigin = f.transform.map(origin);
        const bool whole = grown(f.deviceVisible, reach).contains(inked) && double(area.width()) * area.height() < 4e6;
        TextShadowCache::Key key;
        if (whole) {
            const QTransform& t = f.transform;
            key = {text.string, pixels, shade.rgba(), t.m11(), t.m12(), t.m21(), t.m22(),
                   static_cast<int>(std::floor((deviceOrigin.x() - std::floor(deviceOrigin.x())) * 8)),
                   static_cast<int>(std::floor((deviceOrigin.y() - std::floor(deviceOrigin.y())) * 8))};
        }
        const QPointF whole0(std::floor(deviceOrigin.x()), std::floor(deviceOrigin.y()));
        std::optional<TextShadowCache::Entry> sprite = whole ? shadows_->find(key) : std::nullopt;
        if (!sprite) {
            // A wide blur is made from a silhouette drawn at a quarter of the
            // size: the blur hides the difference and the work is a sixteenth.
            const double k = blur / 2 >= 8 ? 4 : 1;
            const QPoint corner(static_cast<int>(std::floor(area.x() / k)), static_cast<int>(std::floor(area.y() / k)));
            const QRect small(corner, QPoint(static_cast<int>(std::ceil((area.right() + 1) / k)) - 1,
                                             static_cast<int>(std::ceil((area.bottom() + 1) / k)) - 1));
            QImage silhouette = newPicture(small.size());
            if (!silhouette.isNull()) {
                silhouette.fill(Qt::transparent);
                {
                    QPainter sp(&silhouette);
                    sp.setRenderHint(QPainter::Antialiasing);
                    sp.setTransform(f.transform * QTransform::fromScale(1 / k, 1 / k)
                                    * QTransform::fromTranslate(-small.x(), -small.y()));
                    text_.draw(sp, prepared, origin, Qt::black, f.transform.inverted().mapRect(QRectF(area)));
                }
                // Of a text larger than what shows only the part that shows is blurred.
                const QRectF shown(QPointF(f.deviceVisible.topLeft()) / k, f.deviceVisible.size() / k);
                const auto shadow = whole ? ImageFilters::shadow(silhouette, blur / k, shade)
                                          : ImageFilters::shadow(silhouette, blur / k, shade,
                                                                 shown.toAlignedRect().translated(-small.topLeft()));
                if (!shadow.image.isNull())
                    sprite = TextShadowCache::Entry{shadow.image, QPointF(small.topLeft() + shadow.origin) * k - whole0, k};
                if (whole && sprite)
                    shadows_->store(key, *sprite);
            }
        }
        if (sprite) {
            painter.save();
            useDevicePixels(painter);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            if (sprite->scale == 1)
                painter.drawImage(whole0 + sprite->origin, sprite->image);
            else
                painter.drawImage(QRectF(whole0 + sprite->origin, QSizeF(sprite->image.size()) * sprite->scale), sprite->image);
            painter.restore();
        }
    }
    text_.draw(painter, prepared, origin, color, f.visible);
}

void AnnotationRenderer::drawRetext(const Annotation::Retext& retext, QPainter& painter, const PaintFrame& f) const
{
    const QRectF cover = toQt(retext.paintedCover(text_)) & grown(f.visible, 2);
    if (!cover.isEmpty())
        painter.fillRect(cover, toQt(retext.fill));

    if (const auto tail = retext.tailArea(); tail && tail->size.width >= 1) {
        const QRect source = toQt(*tail).toRect() & image_.rect();
        if (!source.isEmpty()) {
            const Point at = retext.tailOrigin(text_);
            painter.drawImage(QPointF(at.x, at.y), image_, source);
        }
    }

    const std::string words = retext.inserted();
    if (!words.empty()) {
        const Rect where = retext.textRect(text_);
        text_.draw(painter, words, toQt(where.origin), retext.size(), retext.weight, toQt(retext.ink), f.visible);
    }
}

std::optional<QImage> AnnotationRenderer::render(const std::vector<Annotation>& marks) const
{
    return renderList(listOf(marks));
}

std::optional<QImage> AnnotationRenderer::render(const std::vector<AnnotationRef>& marks) const
{
    return renderList(listOf(marks));
}

std::optional<QImage> AnnotationRenderer::renderList(const MarkList& marks) const
{
    try {
        if (image_.isNull())
            return std::nullopt;
        // Already in the drawing format: each band copies its own rows.
        const bool copyInBands = image_.format() == QImage::Format_ARGB32_Premultiplied;
        QImage out = copyInBands ? newPicture(image_.size()) : image_.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (out.isNull())
            return std::nullopt;
        // Taken once here: asking a picture for its rows from several threads is not safe.
        uchar* const bits = out.bits();
        const qsizetype stride = out.bytesPerLine();
        const auto copyRows = [&](int from, int to) {
            if (copyInBands) {
                for (int y = from; y < to; ++y)
                    std::memcpy(bits + y * stride, image_.constScanLine(y), static_cast<std::size_t>(out.width()) * 4);
            }
        };
        if (marks.empty()) {
            copyRows(0, out.height());
            return out;
        }

        // Horizontal bands drawn side by side: every mark only reads the
        // unedited picture, its copies and the pixels of its own band.
        const int height = out.height();
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const int bands = static_cast<int>(std::clamp<unsigned>(std::min(cores, 4u), 1u,
                                                                static_cast<unsigned>(std::max(1, height / 64))));
        const std::vector<Plan> planned = plans(marks);
        std::atomic<bool> failed = false;
        const auto drawBand = [&](int band) {
            try {
                const int y0 = height * band / bands, y1 = height * (band + 1) / bands;
                copyRows(y0, y1);
                QImage view(bits + y0 * stride, out.width(), y1 - y0, stride, QImage::Format_ARGB32_Premultiplied);
                QPainter painter(&view);
                painter.translate(0, -y0);
                drawPass(marks, planned, painter, PaintFrame::of(painter, image_.size()));
            } catch (...) {
                failed = true;
            }
        };
        std::vector<std::jthread> helpers;
        for (int band = 1; band < bands; ++band) {
            try {
                helpers.emplace_back(drawBand, band);
            } catch (const std::system_error&) {
                drawBand(band); // no thread to be had: draw it here
            }
        }
        drawBand(0);
        helpers.clear(); // joins
        if (failed)
            return std::nullopt;
        return out;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace quillmere
