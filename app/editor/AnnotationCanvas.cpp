#include "app/editor/AnnotationCanvas.h"

#include "app/editor/AnnotationModel.h"
#include "app/editor/CanvasGesture.h"
#include "app/editor/CanvasOverlays.h"
#include "app/editor/CanvasTextField.h"
#include "app/imaging/WatermarkRenderer.h"
#include "core/capture/WatermarkGeometry.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

QRectF qtRect(const Rect& r)
{
    return QRectF(r.minX(), r.minY(), r.width(), r.height());
}

} // namespace

// Pictures kept between repaints; each is rebuilt when what it shows changes.
struct AnnotationCanvas::Layers {
    struct BaseKey {
        QSize size;
        double ratio = 0;
        double scale = 0;
        QPointF origin;
        QPointF canvasOrigin;
        Rect visible;
        double cornerRadius = 0;
        qint64 background = 0;
        qint64 picture = 0;
        QRgb window = 0;
        friend bool operator==(const BaseKey&, const BaseKey&) = default;
    };
    struct WatermarkKey {
        Watermark watermark;
        Vector offset;
        Watermark::Placement placement = Watermark::Placement::picture;
        Rect area;
        QPointF viewOrigin;
        double scale = 0;
        double ratio = 0;
        friend bool operator==(const WatermarkKey&, const WatermarkKey&) = default;
    };

    QImage base;
    std::optional<BaseKey> baseKey;
    QImage watermark;
    std::optional<WatermarkKey> watermarkKey;
    QRectF watermarkView; // where the layer lies, view points
    // The marks as last shown, to repaint only what an edit changed.
    std::vector<AnnotationRef> shown;
    std::optional<Rect> shownCrop;
};

AnnotationCanvas::AnnotationCanvas(AnnotationModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , gesture_(std::make_unique<Gesture>())
    , layers_(std::make_unique<Layers>())
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    layers_->shown = model_.edit().annotations;
    layers_->shownCrop = model_.edit().crop;
    followModel();
}

AnnotationCanvas::~AnnotationCanvas()
{
    // An open field goes with its parent and ends its editing on the way;
    // nothing of this half-gone canvas may hear it.
    if (editor_)
        disconnect(editor_, nullptr, this, nullptr);
}

QSize AnnotationCanvas::sizeHint() const
{
    return {800, 500};
}

// Geometry ---------------------------------------------------------------------

AnnotationCanvas::Fit AnnotationCanvas::fit() const
{
    const BackdropLayout layout = model_.layout();
    const Rect visible = model_.visibleRect();
    const double w = width();
    const double h = height();
    const double margin = model_.backdrop() || model_.tool() == AnnotationTool::crop ? 32 : 0;
    const double cw = std::max(layout.canvas.width, 1e-9);
    const double ch = std::max(layout.canvas.height, 1e-9);
    Fit f;
    f.scale = std::min(std::max(w - margin, 1.0) / cw, std::max(h - margin, 1.0) / ch);
    f.canvasOrigin = QPointF((w - cw * f.scale) / 2, (h - ch * f.scale) / 2);
    f.origin = f.canvasOrigin
        + QPointF(layout.image.origin.x - visible.origin.x, layout.image.origin.y - visible.origin.y) * f.scale;
    return f;
}

QPointF AnnotationCanvas::toView(Point pixel, const Fit& f) const
{
    return f.origin + QPointF(pixel.x, pixel.y) * f.scale;
}

QRectF AnnotationCanvas::toView(const Rect& pixels, const Fit& f) const
{
    const Rect r = pixels.standardized();
    return QRectF(toView(r.origin, f), QSizeF(r.size.width, r.size.height) * f.scale);
}

Point AnnotationCanvas::toPicture(QPointF view, const Fit& f) const
{
    const Rect visible = model_.visibleRect().standardized();
    const QPointF q = (view - f.origin) / f.scale;
    return {std::clamp(q.x(), visible.minX(), maxX(visible)), std::clamp(q.y(), visible.minY(), maxY(visible))};
}

double AnnotationCanvas::tolerance(const Fit& f) const
{
    return 6 / std::max(f.scale, 0.01);
}

AnnotationCanvas::WatermarkArea AnnotationCanvas::watermarkAreaInView(const Fit& f) const
{
    WatermarkArea a;
    QPointF viewOrigin;
    if (model_.watermarkPlacement() != Watermark::Placement::canvas) {
        a.area = model_.visibleRect().standardized();
        viewOrigin = toView(a.area.origin, f);
    } else {
        const BackdropLayout layout = model_.layout();
        a.area = makeRect(0, 0, layout.canvas.width, layout.canvas.height);
        a.picture = layout.image;
        viewOrigin = f.canvasOrigin;
    }
    a.view = QRectF(viewOrigin, QSizeF(a.area.size.width, a.area.size.height) * f.scale);
    return a;
}

std::optional<QRectF> AnnotationCanvas::watermarkFrameInView(const Fit& f) const
{
    const auto& watermark = model_.watermark();
    if (!watermark || watermark->style == Watermark::Style::tiled)
        return std::nullopt;
    const auto mark = model_.watermarkMark();
    if (!mark)
        return std::nullopt;
    const WatermarkArea a = watermarkAreaInView(f);
    if (!(a.area.size.width > 0))
        return std::nullopt;
    const QSizeF block = mark->size();
    const double margin = WatermarkGeometry::marginPixels(*watermark, a.area.size, 1);
    const Rect frame = WatermarkGeometry::cornerFrame({block.width(), block.height()}, a.area, watermark->position,
                                                      margin, a.picture, model_.watermarkOffset());
    const double k = a.view.width() / a.area.size.width;
    return QRectF(a.view.topLeft() + QPointF(frame.origin.x - a.area.origin.x, frame.origin.y - a.area.origin.y) * k,
                  QSizeF(frame.size.width, frame.size.height) * k);
}

// Drawing ----------------------------------------------------------------------

const QImage& AnnotationCanvas::baseLayer(const Fit& f)
{
    const double ratio = devicePixelRatioF();
    const BackdropLayout layout = model_.layout();
    const Rect visible = model_.visibleRect();
    const std::optional<QImage> background = model_.background();
    const QImage& picture = model_.renderer().image();
    const QColor window = palette().color(QPalette::Window);
    const Layers::BaseKey key{size(), ratio, f.scale, f.origin, f.canvasOrigin, visible, layout.cornerRadius,
                              background ? background->cacheKey() : 0, picture.cacheKey(), window.rgba()};
    if (layers_->baseKey == key)
        return layers_->base;

    QImage base(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    base.setDevicePixelRatio(ratio);
    QPainter painter(&base);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), window);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (background)
        painter.drawImage(QRectF(f.canvasOrigin, QSizeF(layout.canvas.width, layout.canvas.height) * f.scale),
                          *background);
    painter.translate(f.origin);
    painter.scale(f.scale, f.scale);
    if (layout.cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(qtRect(visible), layout.cornerRadius, layout.cornerRadius);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(clip);
    } else {
        painter.setClipRect(qtRect(visible));
    }
    painter.drawImage(QRectF(0, 0, picture.width(), picture.height()), picture);
    painter.end();
    layers_->base = std::move(base);
    layers_->baseKey = key;
    return layers_->base;
}

std::vector<AnnotationRef> AnnotationCanvas::marksToDraw() const
{
    const auto& all = model_.edit().annotations;
    std::vector<AnnotationRef> marks;
    marks.reserve(all.size() + 1);
    for (const AnnotationRef& mark : all)
        if (!gesture_->editingText || mark->id != *gesture_->editingText)
            marks.push_back(mark);
    if (gesture_->draft)
        marks.push_back(share(*gesture_->draft));
    return marks;
}

void AnnotationCanvas::paintEvent(QPaintEvent* event)
{
    Q_ASSERT(QThread::currentThread() == thread());
    const Fit f = fit();
    const QImage& base = baseLayer(f);

    QPainter painter(this);
    paint(painter, event->region(), f, base);
}

void AnnotationCanvas::paint(QPainter& painter, const QRegion& region, const Fit& f, const QImage& base)
{
    const BackdropLayout layout = model_.layout();
    const Rect visible = model_.visibleRect();
    painter.setClipRegion(region);
    painter.drawImage(QPointF(0, 0), base);

    painter.save();
    painter.translate(f.origin);
    painter.scale(f.scale, f.scale);
    if (layout.cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(qtRect(visible), layout.cornerRadius, layout.cornerRadius);
        painter.setClipPath(clip, Qt::IntersectClip);
    } else {
        painter.setClipRect(qtRect(visible), Qt::IntersectClip);
    }
    model_.renderer().drawAll(marksToDraw(), painter);
    painter.restore();

    if (model_.watermark())
        drawWatermark(painter, f);
    drawOverlays(painter, f);
}

QRectF AnnotationCanvas::watermarkLayerArea(const Fit& f) const
{
    const WatermarkArea a = watermarkAreaInView(f);
    const QRectF whole(0, 0, a.area.size.width, a.area.size.height);
    const auto frame = watermarkFrameInView(f);
    const auto mark = frame ? model_.watermarkMark() : std::nullopt;
    if (!frame || !mark || !(f.scale > 0))
        return whole;
    // A corner mark: its frame with room for the shadow, in area pixels.
    const double room = 0.5 * mark->fontPixels + 4;
    const QRectF inArea((frame->topLeft() - a.view.topLeft()) / f.scale, frame->size() / f.scale);
    return inArea.adjusted(-room, -room, room, room) & whole;
}

QRectF AnnotationCanvas::watermarkLayerView(const Fit& f) const
{
    const WatermarkArea a = watermarkAreaInView(f);
    const QRectF r = watermarkLayerArea(f);
    return QRectF(a.view.topLeft() + r.topLeft() * f.scale, r.size() * f.scale);
}

void AnnotationCanvas::drawWatermark(QPainter& painter, const Fit& f)
{
    QElapsedTimer clock;
    clock.start();
    const auto& watermark = model_.watermark();
    const WatermarkArea a = watermarkAreaInView(f);
    const double ratio = devicePixelRatioF();
    const Layers::WatermarkKey key{*watermark, model_.watermarkOffset(), model_.watermarkPlacement(), a.area,
                                   a.view.topLeft(), f.scale, ratio};
    if (layers_->watermarkKey != key) {
        // Drawn once in device pixels; repaints only put the layer down. A
        // corner mark's layer covers just its frame, so dragging it is cheap.
        layers_->watermark = QImage();
        const QRectF covered = watermarkLayerArea(f);
        const auto mark = model_.watermarkMark();
        const QSize pixels = (covered.size() * f.scale * ratio).toSize();
        if (mark && !pixels.isEmpty()) {
            QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            QPainter p(&layer);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.scale(double(pixels.width()) / covered.width(), double(pixels.height()) / covered.height());
            p.translate(-covered.topLeft());
            p.setClipRect(covered);
            std::optional<QRectF> picture;
            if (a.picture)
                picture = qtRect(*a.picture);
            const QSize area(static_cast<int>(std::lround(a.area.size.width)),
                             static_cast<int>(std::lround(a.area.size.height)));
            WatermarkRenderer::drawPlaced(p, *watermark, *mark, area, picture, model_.watermarkOffset());
            p.end();
            layers_->watermark = std::move(layer);
        }
        layers_->watermarkKey = key;
        layers_->watermarkView = watermarkLayerView(f);
    }
    if (!layers_->watermark.isNull()) {
        painter.save();
        if (!a.picture) {
            // On the picture: inside its visible, possibly rounded, part.
            const BackdropLayout layout = model_.layout();
            QPainterPath clip;
            const QRectF shown = toView(model_.visibleRect(), f);
            const double radius = layout.cornerRadius * f.scale;
            if (radius > 0)
                clip.addRoundedRect(shown, radius, radius);
            else
                clip.addRect(shown);
            painter.setClipPath(clip, Qt::IntersectClip);
        }
        painter.drawImage(layers_->watermarkView, layers_->watermark);
        painter.restore();
    }
    lastWatermarkDrawTime_ = double(clock.nsecsElapsed()) / 1e9;
}

void AnnotationCanvas::drawOverlays(QPainter& painter, const Fit& f)
{
    const QColor accent = palette().color(QPalette::Highlight);
    const auto& edit = model_.edit();
    const QImage& picture = model_.renderer().image();
    const AnnotationTool tool = model_.tool();
    if (tool == AnnotationTool::crop) {
        const Rect whole = makeRect(0, 0, picture.width(), picture.height());
        const Rect crop = gesture_->cropDraft ? *gesture_->cropDraft : edit.crop.value_or(whole);
        CanvasOverlays::drawCrop(painter, toView(whole, f), toView(crop, f),
                                 QSizeF(crop.width(), crop.height()));
    }
    if (tool == AnnotationTool::retext) {
        std::vector<QRectF> lines;
        for (const ScreenshotLine& line : model_.untouchedLines())
            lines.push_back(toView(makeRect(line.rect.x, line.rect.y, line.rect.width, line.rect.height), f));
        CanvasOverlays::drawTextLines(painter, toView(model_.visibleRect(), f), lines, accent);
    }
    if (const AnnotationRef selected = model_.selectedAnnotation()) {
        std::vector<QPointF> handles;
        for (const Point& h : selected->handles())
            handles.push_back(toView(h, f));
        CanvasOverlays::drawSelection(painter, toView(selected->bounds(model_.renderer().text()), f), handles, accent);
    }
}

// What to repaint ----------------------------------------------------------------

void AnnotationCanvas::followModel()
{
    const auto all = [this] { update(); };
    connect(&model_, &AnnotationModel::editChanged, this, &AnnotationCanvas::followEdit);
    connect(&model_, &AnnotationModel::toolChanged, this, all);
    connect(&model_, &AnnotationModel::selectionChanged, this, all);
    connect(&model_, &AnnotationModel::textLinesChanged, this, all);
    connect(&model_, &AnnotationModel::backdropChanged, this, all);
    connect(&model_, &AnnotationModel::watermarkChanged, this, all);
    connect(&model_, &AnnotationModel::watermarkOffsetChanged, this, [this] {
        // A corner mark moves: its old and new place. A pattern: all of it.
        const auto& watermark = model_.watermark();
        if (!watermark || watermark->style != Watermark::Style::corner)
            return update();
        update(layers_->watermarkView.toAlignedRect().adjusted(-1, -1, 1, 1));
        update(watermarkLayerView(fit()).toAlignedRect().adjusted(-1, -1, 1, 1));
    });
}

QRectF AnnotationCanvas::paintedInView(const Annotation& mark, const Fit& f) const
{
    const Rect painted = model_.renderer().paintedArea(mark);
    QRectF area = isNull(painted) ? QRectF() : toView(painted, f).adjusted(-2, -2, 2, 2);
    if (model_.selection() == mark.id) {
        // The selection frame and its handle dots reach beyond the mark.
        const Rect bounds = mark.bounds(model_.renderer().text());
        if (!isNull(bounds))
            area |= toView(bounds, f).adjusted(-13, -13, 13, 13);
    }
    // Marks may reach far beyond the view; only what shows is repainted.
    return area & QRectF(rect());
}

void AnnotationCanvas::followEdit()
{
    const auto& edit = model_.edit();
    const auto& before = layers_->shown;
    const auto& now = edit.annotations;
    if (layers_->shownCrop != edit.crop) {
        update();
    } else {
        // Only the marks that came, went or changed touch pixels.
        const Fit f = fit();
        QRegion dirty;
        const auto add = [&](const auto& entry) {
            dirty |= paintedInView(*entry, f).toAlignedRect();
        };
        if (before.size() == now.size()) {
            for (std::size_t i = 0; i < now.size(); ++i)
                if (before[i] != now[i]) {
                    add(before[i]);
                    add(now[i]);
                }
        } else {
            const auto missingFrom = [](const auto& list, const auto& entry) {
                return std::none_of(list.begin(), list.end(),
                                    [&](const auto& other) { return other == entry; });
            };
            for (const auto& entry : before)
                if (missingFrom(now, entry))
                    add(entry);
            for (const auto& entry : now)
                if (missingFrom(before, entry))
                    add(entry);
        }
        update(dirty);
    }
    layers_->shown = edit.annotations;
    layers_->shownCrop = edit.crop;
}

void AnnotationCanvas::setDraft(std::optional<Annotation> draft)
{
    const Fit f = fit();
    QRegion dirty;
    if (gesture_->draft)
        dirty |= paintedInView(*gesture_->draft, f).toAlignedRect();
    gesture_->draft = std::move(draft);
    if (gesture_->draft)
        dirty |= paintedInView(*gesture_->draft, f).toAlignedRect();
    update(dirty);
}

} // namespace quillmere
