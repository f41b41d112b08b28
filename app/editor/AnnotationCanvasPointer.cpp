// Presses, drags and releases of the editor canvas, per tool.
#include "app/editor/AnnotationCanvas.h"

#include "app/editor/AnnotationModel.h"
#include "app/editor/CanvasGesture.h"
#include "app/imaging/WatermarkRenderer.h"
#include "core/capture/StrokeSize.h"
#include "core/capture/WatermarkGeometry.h"
#include "platform/desktop/QtKeys.h"

#include <QMouseEvent>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace quillmere {

namespace {

using Shape = Annotation::Shape;
namespace modifier = desktop::modifier;

double distance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

Rect spanning(Point a, Point b)
{
    return makeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// The end turned about the start to the nearest multiple of 45°, same length.
Point snapped45(Point start, Point end)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double length = std::hypot(dx, dy);
    const double step = M_PI / 4;
    const double angle = std::round(std::atan2(dy, dx) / step) * step;
    return {start.x + length * std::cos(angle), start.y + length * std::sin(angle)};
}

// A square of the larger side, anchored at the start and grown towards the end.
Rect square(Point start, Point end)
{
    const double side = std::max(std::abs(end.x - start.x), std::abs(end.y - start.y));
    return makeRect(end.x < start.x ? start.x - side : start.x, end.y < start.y ? start.y - side : start.y, side, side);
}

std::optional<Shape> boxShape(AnnotationTool tool, const Rect& r)
{
    switch (tool) {
    case AnnotationTool::rectangle: return Shape{Shape::Rectangle{r}};
    case AnnotationTool::ellipse: return Shape{Shape::Ellipse{r}};
    case AnnotationTool::pixelate: return Shape{Shape::Pixelate{r}};
    case AnnotationTool::blur: return Shape{Shape::Blur{r}};
    case AnnotationTool::spotlight: return Shape{Shape::Spotlight{r}};
    default: return std::nullopt;
    }
}

// Whether a finished drawing is large enough to keep.
bool keeps(const Annotation& mark)
{
    const Shape& shape = mark.shape;
    if (const auto* a = shape.as<Shape::Arrow>())
        return distance(a->tail, a->tip) >= 4;
    if (const auto* l = shape.as<Shape::Line>())
        return distance(l->start, l->end) >= 4;
    if (const auto box = shape.box())
        return box->width() >= 4 && box->height() >= 4;
    return true;
}

Point corner(const Rect& r, int index)
{
    const Rect s = r.standardized();
    switch (index) {
    case 0: return {s.minX(), s.minY()};
    case 1: return {maxX(s), s.minY()};
    case 2: return {maxX(s), maxY(s)};
    default: return {s.minX(), maxY(s)};
    }
}

} // namespace

void AnnotationCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    press(event->position(), desktop::modifiersFromQt(event->modifiers()), 1);
}

void AnnotationCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    press(event->position(), desktop::modifiersFromQt(event->modifiers()), 2);
}

void AnnotationCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        dragTo(event->position(), desktop::modifiersFromQt(event->modifiers()));
    else
        updateCursor(event->position());
}

void AnnotationCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    release();
    updateCursor(event->position());
}

void AnnotationCanvas::press(QPointF p, desktop::ModifierFlags modifiers, int clicks)
{
    Q_ASSERT(QThread::currentThread() == thread());
    commitText();
    setFocus(Qt::MouseFocusReason);

    const Fit f = fit();
    const Point q = toPicture(p, f);
    const double tol = tolerance(f);
    const AnnotationTool tool = model_.tool();
    const bool command = modifiers & modifier::command;
    Gesture& g = *gesture_;
    g.dragStart = q;

    if (tool == AnnotationTool::select && !command && model_.watermark()) {
        const auto hit = model_.annotation(q, tol);
        bool drag = false;
        if (!hit) {
            const auto frame = watermarkFrameInView(f);
            drag = (frame && frame->adjusted(-4, -4, 4, 4).contains(p))
                || model_.watermark()->style == Watermark::Style::tiled;
        }
        if (drag) {
            g.watermarkDrag = Gesture::WatermarkDrag{p, model_.watermarkOffset()};
            model_.setSelection(std::nullopt);
            setCursor(Qt::ClosedHandCursor);
            return;
        }
    }

    if (tool == AnnotationTool::select && clicks == 2) {
        if (const auto hit = model_.annotation(q, tol)) {
            if (const auto* text = hit->shape.as<Shape::Text>()) {
                g.dragStart.reset();
                g.editingText = hit->id;
                beginText(text->origin, text->string, text->fontSize, hit->color);
                update();
                return;
            }
        }
    }

    if ((tool == AnnotationTool::select || command) && beginGrab(q, f)) {
        update();
        return;
    }

    switch (tool) {
    case AnnotationTool::select:
        model_.setSelection(std::nullopt);
        g.dragStart.reset();
        break;
    case AnnotationTool::pen:
        setDraft(model_.makeAnnotation(Shape{Shape::Pen{{q}}}));
        break;
    case AnnotationTool::highlighter:
        setDraft(model_.makeAnnotation(Shape{Shape::Highlighter{{q}}}));
        break;
    case AnnotationTool::text:
        beginText(q, "", std::nullopt, std::nullopt);
        g.dragStart.reset();
        break;
    case AnnotationTool::retext:
        beginRetext(q);
        g.dragStart.reset();
        break;
    case AnnotationTool::counter: {
        const double width = StrokeSizes::strokePoints(model_.size()) * model_.scale();
        model_.add(Annotation{Uuid::random(), Shape{Shape::Counter{q, model_.nextCounter()}}, model_.color(),
                              width});
        g.dragStart.reset();
        break;
    }
    case AnnotationTool::crop:
        beginCrop(q, f);
        break;
    default:
        setDraft(std::nullopt);
        break;
    }
    update();
}

bool AnnotationCanvas::beginGrab(Point q, const Fit& f)
{
    const double tol = tolerance(f);
    if (const auto selected = model_.selection()) {
        if (const Annotation* mark = model_.edit().find(*selected)) {
            const auto handles = mark->handles();
            for (std::size_t i = 0; i < handles.size(); ++i) {
                if (distance(handles[i], q) <= 1.5 * tol) {
                    gesture_->grab = Gesture::Grab{*selected, q, *mark, i};
                    return true;
                }
            }
        }
    }
    const auto hit = model_.annotation(q, tol);
    if (!hit)
        return false;
    model_.setSelection(hit->id);
    gesture_->grab = Gesture::Grab{hit->id, q, *hit, std::nullopt};
    return true;
}

void AnnotationCanvas::beginCrop(Point q, const Fit& f)
{
    Gesture& g = *gesture_;
    g.cropHandle.reset();
    g.cropOriginal = model_.edit().crop;
    if (!g.cropOriginal)
        return;
    const double reach = 3 * tolerance(f);
    for (int k = 0; k < 4; ++k) {
        if (distance(corner(*g.cropOriginal, k), q) <= reach) {
            g.cropHandle = k;
            return;
        }
    }
    const Rect crop = g.cropOriginal->standardized();
    if (q.x >= crop.minX() && q.x <= maxX(crop) && q.y >= crop.minY() && q.y <= maxY(crop))
        g.cropHandle = -1;
}

void AnnotationCanvas::dragTo(QPointF p, desktop::ModifierFlags modifiers)
{
    Q_ASSERT(QThread::currentThread() == thread());
    Gesture& g = *gesture_;
    const Fit f = fit();
    if (g.watermarkDrag) {
        const WatermarkArea a = watermarkAreaInView(f);
        if (!(a.view.width() > 0 && a.view.height() > 0))
            return;
        const QPointF moved = p - g.watermarkDrag->start;
        model_.setWatermarkOffset({g.watermarkDrag->offset.dx + moved.x() / a.view.width(),
                                   g.watermarkDrag->offset.dy + moved.y() / a.view.height()});
        return;
    }
    if (!g.dragStart)
        return;
    const Point start = *g.dragStart;
    const Point q = toPicture(p, f);
    const bool shift = modifiers & modifier::shift;

    if (g.grab) {
        Annotation moved = g.grab->original;
        if (!g.grab->handle) {
            Vector d{q.x - g.grab->start.x, q.y - g.grab->start.y};
            if (shift)
                d = std::abs(d.dx) > std::abs(d.dy) ? Vector{d.dx, 0} : Vector{0, d.dy};
            moved = g.grab->original.moved(d);
        } else {
            moved = g.grab->original.reshaped(*g.grab->handle, q);
        }
        model_.beginLive();
        model_.continueLive(std::move(moved));
        return;
    }

    const AnnotationTool tool = model_.tool();
    switch (tool) {
    case AnnotationTool::arrow:
    case AnnotationTool::line: {
        const Point end = shift ? snapped45(start, q) : q;
        setDraft(model_.makeAnnotation(tool == AnnotationTool::arrow ? Shape{Shape::Arrow{start, end}}
                                                                     : Shape{Shape::Line{start, end}}));
        break;
    }
    case AnnotationTool::pen:
    case AnnotationTool::highlighter: {
        if (!g.draft)
            break;
        Annotation next = *g.draft;
        std::vector<Point>* points = nullptr;
        if (auto* pen = std::get_if<Shape::Pen>(&next.shape.value))
            points = &pen->points;
        else if (auto* marker = std::get_if<Shape::Highlighter>(&next.shape.value))
            points = &marker->points;
        if (!points)
            break;
        if (tool == AnnotationTool::highlighter && shift && !points->empty())
            *points = {points->front(), snapped45(points->front(), q)};
        else
            points->push_back(q);
        setDraft(std::move(next));
        break;
    }
    case AnnotationTool::rectangle:
    case AnnotationTool::ellipse:
    case AnnotationTool::pixelate:
    case AnnotationTool::blur:
    case AnnotationTool::spotlight: {
        const Rect r = shift ? square(start, q) : spanning(start, q);
        setDraft(model_.makeAnnotation(*boxShape(tool, r)));
        break;
    }
    case AnnotationTool::crop: {
        const QImage& picture = model_.renderer().image();
        const double w = picture.width();
        const double h = picture.height();
        if (!g.cropHandle || !g.cropOriginal) {
            g.cropDraft = spanning(start, q);
        } else if (*g.cropHandle == -1) {
            const Rect o = g.cropOriginal->standardized();
            const double x = std::clamp(o.origin.x + q.x - start.x, 0.0, std::max(0.0, w - o.size.width));
            const double y = std::clamp(o.origin.y + q.y - start.y, 0.0, std::max(0.0, h - o.size.height));
            g.cropDraft = makeRect(x, y, o.size.width, o.size.height);
        } else {
            g.cropDraft = spanning(corner(*g.cropOriginal, (*g.cropHandle + 2) % 4), q);
        }
        update();
        break;
    }
    default:
        break;
    }
}

void AnnotationCanvas::release()
{
    Q_ASSERT(QThread::currentThread() == thread());
    Gesture& g = *gesture_;
    if (g.watermarkDrag) {
        g.watermarkDrag.reset();
        unsetCursor();
        settleWatermark();
    } else if (g.grab) {
        model_.endLive();
    } else if (model_.tool() == AnnotationTool::crop && g.cropDraft) {
        const QImage& picture = model_.renderer().image();
        const Rect inside = intersection(g.cropDraft->standardized(), makeRect(0, 0, picture.width(), picture.height()));
        model_.setCrop(isNull(inside) ? std::nullopt : std::optional<Rect>(integral(inside)));
    } else if (g.draft && model_.tool() != AnnotationTool::crop) {
        const Annotation mark = *g.draft;
        setDraft(std::nullopt);
        if (keeps(mark))
            model_.add(mark);
    }
    const bool cropping = g.cropDraft.has_value();
    if (g.draft)
        setDraft(std::nullopt);
    g.reset();
    if (cropping)
        update();
}

void AnnotationCanvas::settleWatermark()
{
    const auto& watermark = model_.watermark();
    if (!watermark || watermark->style != Watermark::Style::corner)
        return;
    const auto mark = model_.watermarkMark();
    if (!mark)
        return;
    const WatermarkArea a = watermarkAreaInView(fit());
    const QSizeF block = mark->size();
    const Size blockSize{block.width(), block.height()};
    const double margin = WatermarkGeometry::marginPixels(*watermark, a.area.size, 1);
    const Rect frame = WatermarkGeometry::cornerFrame(blockSize, a.area, watermark->position, margin, a.picture,
                                                      model_.watermarkOffset());
    const auto [position, offset] = WatermarkGeometry::nearest(frame, blockSize, a.area, margin, a.picture, 0.04);
    model_.placeWatermark(position, offset);
}

void AnnotationCanvas::updateCursor(QPointF p)
{
    if (gesture_->watermarkDrag)
        return;
    const Fit f = fit();
    std::optional<QRectF> frame;
    if (model_.tool() == AnnotationTool::select)
        frame = watermarkFrameInView(f);
    if (frame && frame->contains(p))
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}

} // namespace quillmere
