// Redaction and retyping: the model's work on the words in the picture.
#include "app/editor/AnnotationModel.h"

#include "app/imaging/Redactor.h"
#include "app/imaging/TextLines.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace quillmere {

namespace {

std::vector<Rect> findPrivateDetails(const QImage& picture)
{
    std::vector<Rect> rects;
    for (const Redactor::Region& region : Redactor::find(picture, Redactor::allKinds()))
        rects.push_back(region.rect);
    return rects;
}

Rect toRect(const PixelRect& r)
{
    return makeRect(r.x, r.y, r.width, r.height);
}

bool grownContains(const PixelRect& r, double by, Point p)
{
    return p.x >= r.minX() - by && p.x <= r.maxX() + by && p.y >= r.minY() - by && p.y <= r.maxY() + by;
}

} // namespace

template <class Result>
void AnnotationModel::runInBackground(std::function<Result()> work,
                                      std::function<void(AnnotationModel&, Result)> apply)
{
    // Owned by a shared pointer: the job keeps the model until the result is
    // in. Otherwise the guard drops a result for a model gone meanwhile.
    std::shared_ptr<AnnotationModel> keep = weak_from_this().lock();
    QPointer<AnnotationModel> guard(this);
    QThreadPool::globalInstance()->start([work = std::move(work), apply = std::move(apply), keep = std::move(keep),
                                          guard]() mutable {
        Result result = work();
        // The last owner, if any, lets go on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [apply = std::move(apply), keep = std::move(keep), guard, result = std::move(result)]() mutable {
                if (guard)
                    apply(*guard, std::move(result));
            },
            Qt::QueuedConnection);
    });
}

void AnnotationModel::redact(std::function<void(int added)> completion)
{
    if (redacting_)
        return;
    redacting_ = true;
    emit redactingChanged(true);
    const QImage picture = image();
    auto find = readers_.privateDetails ? readers_.privateDetails : findPrivateDetails;
    runInBackground<std::vector<Rect>>(
        [find = std::move(find), picture] { return find(picture); },
        [completion = std::move(completion)](AnnotationModel& model, std::vector<Rect> found) {
            model.redacting_ = false;
            emit model.redactingChanged(false);
            std::vector<Rect> hidden;
            for (const AnnotationRef& mark : model.edit_.annotations)
                if (const auto* pixelate = mark->shape.as<Annotation::Shape::Pixelate>())
                    hidden.push_back(pixelate->rect);
            std::vector<Rect> kept;
            for (const Rect& rect : found)
                if (std::find(hidden.begin(), hidden.end(), rect) == hidden.end())
                    kept.push_back(rect);
            if (!kept.empty()) {
                model.change([&](Edit& edit) {
                    for (const Rect& rect : kept)
                        edit.annotations.push_back(
                            share(model.makeAnnotation(Annotation::Shape{Annotation::Shape::Pixelate{rect}})));
                });
            }
            if (completion)
                completion(static_cast<int>(kept.size()));
        });
}

void AnnotationModel::readText()
{
    if (textLines_ || readingText_)
        return;
    readingText_ = true;
    emit readingTextChanged(true);
    const QImage picture = image();
    auto find = readers_.lines ? readers_.lines : [](const QImage& p) { return TextLines::find(p); };
    runInBackground<std::vector<ScreenshotLine>>([find = std::move(find), picture] { return find(picture); },
                                                 [](AnnotationModel& model, std::vector<ScreenshotLine> lines) {
                                                     model.readingText_ = false;
                                                     emit model.readingTextChanged(false);
                                                     model.textLines_ = std::move(lines);
                                                     emit model.textLinesChanged();
                                                 });
}

std::vector<ScreenshotLine> AnnotationModel::untouchedLines() const
{
    std::vector<ScreenshotLine> untouched;
    if (!textLines_)
        return untouched;
    for (const ScreenshotLine& line : *textLines_) {
        const Rect rect = toRect(line.rect);
        const bool retyped = std::any_of(edit_.annotations.begin(), edit_.annotations.end(), [&](const AnnotationRef& m) {
            const auto* retext = m->shape.as<Annotation::Retext>();
            return retext && retext->line == rect;
        });
        if (!retyped)
            untouched.push_back(line);
    }
    return untouched;
}

std::optional<ScreenshotLine> AnnotationModel::line(Point at, double tolerance) const
{
    std::optional<ScreenshotLine> best;
    for (ScreenshotLine& candidate : untouchedLines()) {
        if (!grownContains(candidate.rect, tolerance, at))
            continue;
        if (!best || std::abs(candidate.rect.height) < std::abs(best->rect.height))
            best = std::move(candidate);
    }
    return best;
}

AnnotationRef AnnotationModel::retextAnnotation(Point at, double tolerance) const
{
    for (auto mark = edit_.annotations.rbegin(); mark != edit_.annotations.rend(); ++mark)
        if ((*mark)->shape.kind() == Annotation::Shape::Case::retext && (*mark)->hit(at, tolerance, renderer_.text()))
            return *mark;
    return nullptr;
}

void AnnotationModel::applyRetext(const Annotation::Retext& retext, const std::optional<Uuid>& replacing)
{
    const bool unchanged = retext.text == retext.original && retext.offset == Vector{};
    if (unchanged && !replacing)
        return;
    change([&](Edit& edit) {
        std::size_t at = edit.annotations.size();
        if (replacing)
            if (const auto index = edit.indexOf(*replacing)) {
                edit.annotations.erase(edit.annotations.begin() + static_cast<std::ptrdiff_t>(*index));
                at = *index;
            }
        if (unchanged)
            return;
        Annotation mark{Uuid::random(), Annotation::Shape{retext}, retext.ink, strokeWidth()};
        edit.annotations.insert(edit.annotations.begin() + static_cast<std::ptrdiff_t>(at), share(std::move(mark)));
    });
    if (replacing && selection_ == replacing)
        setSelection(std::nullopt);
}

} // namespace quillmere
