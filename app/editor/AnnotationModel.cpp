#include "app/editor/AnnotationModel.h"

#include "app/base/Preferences.h"
#include "app/watermark/LiveWatermarks.h"

#include <cmath>

namespace quillmere {

namespace {

constexpr int kMinTextPoints = 8;
constexpr int kMaxTextPoints = 96;
constexpr double kMinCropSide = 8;

constexpr DocumentColor rgb(int red, int green, int blue)
{
    return {red / 255.0, green / 255.0, blue / 255.0, 1};
}

QString text(std::string_view word)
{
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

} // namespace

AnnotationModel::AnnotationModel(Setup setup, QObject* parent)
    : QObject(parent)
    , renderer_(AnnotationRenderer::of(setup.image))
    , scale_(std::isfinite(setup.scale) ? std::max(1.0, setup.scale) : 1.0)
    , color_(palette()[0])
    , remembers_(setup.remembers)
    , backdrop_(std::move(setup.backdrop))
    , wallpaper_(std::move(setup.wallpaper))
    , watermark_(std::move(setup.watermark))
    , watermarkContext_(std::move(setup.watermarkContext))
    , preferences_(setup.preferences)
    , readers_(std::move(setup.readers))
{
    if (remembers_) {
        const Preferences& prefs = preferences();
        const auto remembered = AnnotationTools::fromRawValue(prefs.editorTool().toStdString());
        if (remembered && *remembered != AnnotationTool::crop)
            tool_ = *remembered;
        const int colorIndex = prefs.editorColor();
        if (colorIndex >= 0 && colorIndex < static_cast<int>(palette().size()))
            color_ = palette()[static_cast<std::size_t>(colorIndex)];
        const std::string sizeWord = prefs.editorSize().toStdString();
        size_ = sizeWord == "small" ? StrokeSize::small : sizeWord == "large" ? StrokeSize::large : StrokeSize::medium;
        const int points = prefs.editorTextPoints();
        textPoints_ = points >= kMinTextPoints && points <= kMaxTextPoints ? points
                                                                           : StrokeSizes::defaultTextPoints(size_);
    }
    // While the editor is open its watermark's logo stays in the store.
    LiveWatermarks::add(watermark_);
    if (tool_ == AnnotationTool::retext)
        readText();
}

AnnotationModel::~AnnotationModel()
{
    LiveWatermarks::remove(watermark_);
}

const std::array<DocumentColor, 8>& AnnotationModel::palette()
{
    static const std::array<DocumentColor, 8> colors = {
        rgb(255, 59, 48),  // red
        rgb(255, 149, 0),  // orange
        rgb(255, 204, 0),  // yellow
        rgb(52, 199, 89),  // green
        rgb(0, 122, 255),  // blue
        rgb(175, 82, 222), // purple
        rgb(0, 0, 0),
        rgb(255, 255, 255),
    };
    return colors;
}

std::optional<int> AnnotationModel::paletteIndex(const DocumentColor& color)
{
    for (std::size_t i = 0; i < palette().size(); ++i)
        if (palette()[i] == color)
            return static_cast<int>(i);
    return std::nullopt;
}

Preferences& AnnotationModel::preferences() const
{
    return preferences_ ? *preferences_ : Preferences::shared();
}

// Settings --------------------------------------------------------------------

void AnnotationModel::setTool(AnnotationTool value)
{
    tool_ = value;
    emit toolChanged(tool_);
    if (value != AnnotationTool::select)
        setSelection(std::nullopt);
    if (value == AnnotationTool::retext)
        readText();
    if (remembers_ && !restoring_ && value != AnnotationTool::crop)
        preferences().setEditorTool(text(AnnotationTools::rawValue(value)));
}

void AnnotationModel::setColor(const DocumentColor& value)
{
    color_ = value;
    emit colorChanged(color_);
    restyleSelection(StyleChange::color);
    if (remembers_)
        if (const auto index = paletteIndex(value))
            preferences().setEditorColor(*index);
}

void AnnotationModel::setSize(StrokeSize value)
{
    size_ = value;
    emit sizeChanged(size_);
    restyleSelection(StyleChange::size);
    if (remembers_)
        preferences().setEditorSize(text(StrokeSizes::rawValue(value)));
}

void AnnotationModel::setTextPoints(int value)
{
    textPoints_ = value;
    emit textPointsChanged(textPoints_);
    restyleSelection(StyleChange::textPoints);
    if (remembers_)
        preferences().setEditorTextPoints(value);
}

AnnotationStyle AnnotationModel::style() const
{
    return {paletteIndex(color_).value_or(0), size_, textPoints_};
}

void AnnotationModel::apply(const AnnotationStyle& value)
{
    if (value.paletteIndex < 0 || value.paletteIndex >= static_cast<int>(palette().size()))
        return;
    applyingStyle_ = true;
    setColor(palette()[static_cast<std::size_t>(value.paletteIndex)]);
    setSize(value.stroke);
    setTextPoints(value.points);
    applyingStyle_ = false;
    restyleSelection(StyleChange::all);
}

double AnnotationModel::strokeWidth() const
{
    return StrokeSizes::strokePoints(size_) * scale_;
}

void AnnotationModel::restyleSelection(StyleChange which)
{
    if (applyingStyle_ || !selection_)
        return;
    const Annotation* selected = edit_.find(*selection_);
    if (!selected)
        return;
    Annotation mark = *selected;
    if (auto* retext = std::get_if<Annotation::Retext>(&mark.shape.value)) {
        if (which != StyleChange::color && which != StyleChange::all)
            return;
        retext->ink = color_;
        retext->inkChosen = true;
        mark.color = color_;
    } else {
        const bool all = which == StyleChange::all;
        if (all || which == StyleChange::color)
            mark.color = color_;
        if (all || which == StyleChange::size)
            mark.width = strokeWidth();
        if (all || which == StyleChange::textPoints)
            if (auto* text = std::get_if<Annotation::Shape::Text>(&mark.shape.value))
                text->fontSize = textPoints_ * scale_;
    }
    const Uuid id = *selection_;
    change([&](Edit& edit) {
        if (const auto index = edit.indexOf(id))
            edit.annotations[*index] = share(std::move(mark));
    });
}

// Content ---------------------------------------------------------------------

void AnnotationModel::setEdit(Edit value)
{
    edit_ = std::move(value);
    emit editChanged();
}

void AnnotationModel::pushUndo(Edit previous)
{
    undoStack_.push_back(std::move(previous));
    emit undoStackChanged();
    if (!redoStack_.empty()) {
        redoStack_.clear();
        emit redoStackChanged();
    }
}

void AnnotationModel::change(const std::function<void(Edit&)>& modify)
{
    Edit copy = edit_;
    modify(copy);
    if (copy == edit_)
        return;
    Edit previous = std::move(edit_);
    edit_ = std::move(copy);
    pushUndo(std::move(previous));
    emit editChanged();
}

void AnnotationModel::add(Annotation mark)
{
    AnnotationRef shared = share(std::move(mark));
    change([&](Edit& edit) { edit.annotations.push_back(shared); });
}

void AnnotationModel::setCrop(const std::optional<Rect>& crop)
{
    std::optional<Rect> value = crop;
    if (value) {
        const Rect whole = makeRect(0, 0, image().width(), image().height());
        if (*value == whole || std::abs(value->size.width) < kMinCropSide
            || std::abs(value->size.height) < kMinCropSide)
            value.reset();
    }
    change([&](Edit& edit) { edit.crop = value; });
}

void AnnotationModel::deleteSelection()
{
    if (!selection_)
        return;
    const Uuid id = *selection_;
    change([&](Edit& edit) {
        std::erase_if(edit.annotations, [&](const AnnotationRef& mark) { return mark->id == id; });
    });
    setSelection(std::nullopt);
}

void AnnotationModel::nudgeSelection(Vector by)
{
    if (!selection_)
        return;
    const Uuid id = *selection_;
    change([&](Edit& edit) {
        if (const auto index = edit.indexOf(id))
            edit.annotations[*index] = share(edit.annotations[*index]->moved(by));
    });
}

void AnnotationModel::replaceText(const Uuid& id, const std::string& text)
{
    change([&](Edit& edit) {
        const auto index = edit.indexOf(id);
        if (!index)
            return;
        const auto* shape = edit.annotations[*index]->shape.as<Annotation::Shape::Text>();
        if (!shape)
            return;
        Annotation mark = *edit.annotations[*index];
        std::get<Annotation::Shape::Text>(mark.shape.value).string = text;
        edit.annotations[*index] = share(std::move(mark));
    });
}

bool AnnotationModel::stepBetween(std::vector<Edit>& from, std::vector<Edit>& to)
{
    if (from.empty())
        return false;
    Edit restored = std::move(from.back());
    from.pop_back();
    to.push_back(std::move(edit_));
    setEdit(std::move(restored));
    emit undoStackChanged();
    emit redoStackChanged();
    return true;
}

void AnnotationModel::undo()
{
    if (stepBetween(undoStack_, redoStack_) && selection_ && !edit_.find(*selection_))
        setSelection(std::nullopt);
}

void AnnotationModel::redo()
{
    stepBetween(redoStack_, undoStack_);
}

void AnnotationModel::beginLive()
{
    if (!liveStart_)
        liveStart_ = edit_;
}

void AnnotationModel::continueLive(Annotation mark)
{
    const Uuid id = mark.id;
    AnnotationRef shared = share(std::move(mark));
    continueLive([&](Edit& edit) {
        if (const auto index = edit.indexOf(id))
            edit.annotations[*index] = shared;
    });
}

void AnnotationModel::continueLive(const std::function<void(Edit&)>& modify)
{
    beginLive();
    modify(edit_);
    emit editChanged();
}

void AnnotationModel::endLive()
{
    if (!liveStart_)
        return;
    Edit start = std::move(*liveStart_);
    liveStart_.reset();
    if (!(start == edit_))
        pushUndo(std::move(start));
}

void AnnotationModel::setSelection(const std::optional<Uuid>& value)
{
    selection_ = value;
    emit selectionChanged(selection_);
}

AnnotationRef AnnotationModel::selectedAnnotation() const
{
    if (!selection_)
        return nullptr;
    if (const auto index = edit_.indexOf(*selection_))
        return edit_.annotations[*index];
    return nullptr;
}

// Queries ---------------------------------------------------------------------

Annotation AnnotationModel::makeAnnotation(Annotation::Shape shape) const
{
    return Annotation{Uuid::random(), std::move(shape), color_, strokeWidth()};
}

std::int64_t AnnotationModel::nextCounter() const
{
    std::int64_t count = 0;
    for (const AnnotationRef& mark : edit_.annotations)
        if (mark->shape.kind() == Annotation::Shape::Case::counter)
            ++count;
    return count + 1;
}

AnnotationRef AnnotationModel::annotation(Point at, double tolerance) const
{
    for (auto mark = edit_.annotations.rbegin(); mark != edit_.annotations.rend(); ++mark)
        if ((*mark)->hit(at, tolerance, renderer_.text()))
            return *mark;
    return nullptr;
}

bool AnnotationModel::isEdited() const
{
    return openedProject_ || !edit_.annotations.empty() || edit_.crop || hasBackdropEffect() || watermark_;
}

// Background and watermark ----------------------------------------------------

bool AnnotationModel::hasBackdropEffect() const
{
    return backdrop_ && !backdrop_->isPlain();
}

void AnnotationModel::setBackdrop(const std::optional<Backdrop>& value)
{
    backdrop_ = value;
    backgroundLayer_.reset();
    backgroundLayerCrop_.reset();
    emit backdropChanged(backdrop_);
}

void AnnotationModel::setWallpaper(const std::optional<QImage>& value)
{
    wallpaper_ = value;
    backgroundLayer_.reset();
    backgroundLayerCrop_.reset();
}

void AnnotationModel::setWatermark(const std::optional<Watermark>& value)
{
    const bool sameMark = watermark_.has_value() == value.has_value() && (!value || watermark_->id == value->id);
    watermark_ = value;
    emit watermarkChanged(watermark_);
    if (!sameMark)
        setWatermarkOffset({});
}

void AnnotationModel::setWatermarkOffset(Vector value)
{
    watermarkOffset_ = value;
    emit watermarkOffsetChanged(watermarkOffset_);
}

void AnnotationModel::placeWatermark(Watermark::Position position, Vector offset)
{
    if (!watermark_)
        return;
    Watermark moved = *watermark_;
    moved.position = position;
    setWatermark(moved);
    setWatermarkOffset(offset);
    if (remembers_) {
        WatermarkPresets presets = preferences().watermarkPresets();
        presets.update(moved);
        preferences().setWatermarkPresets(presets);
    }
}

} // namespace quillmere
