#pragma once

#include "app/imaging/AnnotationRenderer.h"
#include "app/imaging/WatermarkRenderer.h"
#include "core/capture/AnnotationEdit.h"
#include "core/capture/AnnotationProjectState.h"
#include "core/capture/AnnotationStyle.h"
#include "core/capture/AnnotationTool.h"
#include "core/capture/Backdrop.h"
#include "core/capture/BackdropLayout.h"
#include "core/capture/DocumentColor.h"
#include "core/capture/RectMath.h"
#include "core/capture/ScreenshotLine.h"
#include "core/capture/StrokeSize.h"
#include "core/capture/Watermark.h"
#include "core/capture/WatermarkContext.h"
#include "core/support/Uuid.h"

#include <QImage>
#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

class Preferences;

// The state of one open editor: the picture, the tool settings, the
// undoable marks and crop with their undo and redo stacks, the selection,
// the recognised text lines, the background and the watermark. Main thread
// only. Every published property is stored first and then announced by its
// signal, once per assignment (also of an equal value), so a slot reads the
// settled model.
//
// Recognition and redaction run on a thread pool and come back queued. When
// the model is owned by a std::shared_ptr the job keeps it alive until its
// result is applied; otherwise a model deleted meanwhile drops the result.
class AnnotationModel : public QObject, public std::enable_shared_from_this<AnnotationModel> {
    Q_OBJECT

public:
    using Edit = AnnotationEdit;

    // The slow readers of the picture; tests may script them.
    struct Readers {
        std::function<std::vector<ScreenshotLine>(const QImage&)> lines;  // default: TextLines::find
        std::function<std::vector<Rect>(const QImage&)> privateDetails;   // default: Redactor::find, every kind
    };

    struct Setup {
        QImage image;                  // the unedited picture
        double scale = 1;              // pixels per point; below 1 counts as 1
        std::optional<Backdrop> backdrop;
        std::optional<QImage> wallpaper; // the blurred desktop picture
        bool remembers = false;        // read and write the editor's preferences
        std::optional<Watermark> watermark;
        WatermarkContext watermarkContext;
        Preferences* preferences = nullptr; // the shared settings when null
        Readers readers;
    };

    explicit AnnotationModel(Setup setup, QObject* parent = nullptr);
    ~AnnotationModel() override;

    // The colours new marks and style slots choose from, by index.
    static const std::array<DocumentColor, 8>& palette();
    static std::optional<int> paletteIndex(const DocumentColor& color);

    // Picture -----------------------------------------------------------------

    const AnnotationRenderer& renderer() const { return renderer_; }
    const QImage& image() const { return renderer_.image(); }
    double scale() const { return scale_; }
    bool remembers() const { return remembers_; }
    bool restoring() const { return restoring_; }
    bool openedProject() const { return openedProject_; }

    // Settings (published) --------------------------------------------------

    AnnotationTool tool() const { return tool_; }
    // Other tools than select clear the selection; retext starts reading text.
    void setTool(AnnotationTool value);

    const DocumentColor& color() const { return color_; }
    // Restyles the selected mark.
    void setColor(const DocumentColor& value);

    StrokeSize size() const { return size_; }
    void setSize(StrokeSize value);

    int textPoints() const { return textPoints_; }
    void setTextPoints(int value);

    // The current colour, stroke and text size as a style slot holds them.
    AnnotationStyle style() const;
    // Sets all three at once and restyles the selected mark in one undo
    // step; a palette index outside 0…7 does nothing at all.
    void apply(const AnnotationStyle& value);

    // Content (published) ---------------------------------------------------

    const Edit& edit() const { return edit_; }
    const std::vector<Edit>& undoStack() const { return undoStack_; }
    const std::vector<Edit>& redoStack() const { return redoStack_; }
    bool canUndo() const { return !undoStack_.empty(); }
    bool canRedo() const { return !redoStack_.empty(); }

    const std::optional<Uuid>& selection() const { return selection_; }
    void setSelection(const std::optional<Uuid>& value);
    // The selected mark, when it exists.
    AnnotationRef selectedAnnotation() const;

    // Each records at most one undo step; a change that leaves the content
    // equal records nothing and announces nothing.
    void change(const std::function<void(Edit&)>& modify);
    void add(Annotation mark);
    // None, the whole picture or a side under 8 pixels remove the crop.
    void setCrop(const std::optional<Rect>& crop);
    void deleteSelection();
    void nudgeSelection(Vector by);
    void replaceText(const Uuid& id, const std::string& text);
    void undo();
    void redo();

    // A live drag: begin keeps the content as it was (once per drag),
    // continue shows each step with no undo step, end records the whole
    // drag as one step unless it ended where it began.
    void beginLive();
    // Replaces the first mark with the same id.
    void continueLive(Annotation mark);
    void continueLive(const std::function<void(Edit&)>& modify);
    void endLive();
    bool isLive() const { return liveStart_.has_value(); }

    // Queries ---------------------------------------------------------------

    // A new mark of the shape in the current colour and stroke; not added.
    Annotation makeAnnotation(Annotation::Shape shape) const;
    std::int64_t nextCounter() const;
    // The topmost mark at the point, `tolerance` in pixels.
    AnnotationRef annotation(Point at, double tolerance) const;
    // Whether finishing should deliver a new picture.
    bool isEdited() const;

    // Redaction and retyping (published state) ------------------------------

    bool redacting() const { return redacting_; }
    // Covers the private details found with pixelate marks in one undo step;
    // `completion` gets how many were added. Ignored while one runs.
    void redact(std::function<void(int added)> completion = {});

    const std::optional<std::vector<ScreenshotLine>>& textLines() const { return textLines_; }
    bool readingText() const { return readingText_; }
    // Reads the picture's text lines once.
    void readText();
    std::vector<ScreenshotLine> untouchedLines() const;
    std::optional<ScreenshotLine> line(Point at, double tolerance) const;
    AnnotationRef retextAnnotation(Point at, double tolerance) const;
    // Adds, replaces (same place, new id) or removes a retext in one step.
    void applyRetext(const Annotation::Retext& retext, const std::optional<Uuid>& replacing);

    // Background and watermark (published) ----------------------------------

    const std::optional<Backdrop>& backdrop() const { return backdrop_; }
    void setBackdrop(const std::optional<Backdrop>& value);
    // Whether the backdrop is set and changes the picture.
    bool hasBackdropEffect() const;

    const std::optional<QImage>& wallpaper() const { return wallpaper_; }
    void setWallpaper(const std::optional<QImage>& value);

    // The watermark shown in the editor; none when it shows none. A new
    // watermark of another id, or one appearing or going, drops the offset.
    const std::optional<Watermark>& watermark() const { return watermark_; }
    void setWatermark(const std::optional<Watermark>& value);

    // How far the user dragged the watermark from its computed place, as
    // fractions of the area it is drawn in; zero for none.
    Vector watermarkOffset() const { return watermarkOffset_; }
    void setWatermarkOffset(Vector value);

    // The placeholder values of the screenshot being edited.
    const WatermarkContext& watermarkContext() const { return watermarkContext_; }

    // Moves the watermark to a corner and offset; with `remembers` the
    // preset of that id keeps the position.
    void placeWatermark(Watermark::Position position, Vector offset);

    // Finished picture ------------------------------------------------------

    // Marks, crop, watermark when asked, and background; none when no
    // picture can be made.
    std::optional<QImage> result(bool watermarked) const;
    // The part of the picture shown: the whole picture while cropping.
    Rect visibleRect() const;
    BackdropLayout layout() const;
    // The background drawn behind the live picture, cached per crop.
    std::optional<QImage> background() const;
    Watermark::Placement watermarkPlacement() const;
    // The watermark block to draw on screen, cached per watermark, text and area.
    std::optional<WatermarkRenderer::Mark> watermarkMark() const;

    // Editable screenshot file ------------------------------------------------

    // What the file keeps of this editor.
    AnnotationProjectState project() const;
    // Loads a saved state into a model just made for its picture and scale.
    void restore(const AnnotationProjectState& state);

signals:
    void toolChanged(AnnotationTool value);
    void colorChanged(const DocumentColor& value);
    void sizeChanged(StrokeSize value);
    void textPointsChanged(int value);
    void editChanged();
    void undoStackChanged();
    void redoStackChanged();
    void selectionChanged(const std::optional<Uuid>& value);
    void redactingChanged(bool value);
    void textLinesChanged();
    void readingTextChanged(bool value);
    void backdropChanged(const std::optional<Backdrop>& value);
    void watermarkChanged(const std::optional<Watermark>& value);
    void watermarkOffsetChanged(Vector value);

private:
    enum class StyleChange { color, size, textPoints, all };

    void setEdit(Edit value);
    void pushUndo(Edit previous);
    // Makes the newest entry of `from` the content and keeps the content on `to`.
    bool stepBetween(std::vector<Edit>& from, std::vector<Edit>& to);
    void restyleSelection(StyleChange which);
    double strokeWidth() const;
    std::uint32_t dominantColor() const;
    // Runs `work` on the pool and `apply` with its result on this thread.
    template <class Result>
    void runInBackground(std::function<Result()> work, std::function<void(AnnotationModel&, Result)> apply);

    Preferences& preferences() const;

    AnnotationRenderer renderer_;
    double scale_ = 1;
    bool restoring_ = false;
    bool openedProject_ = false;
    AnnotationTool tool_ = AnnotationTool::arrow;
    DocumentColor color_;
    StrokeSize size_ = StrokeSize::medium;
    int textPoints_ = 18;
    bool applyingStyle_ = false;
    bool remembers_ = false;
    Edit edit_;
    std::vector<Edit> undoStack_;
    std::vector<Edit> redoStack_;
    std::optional<Uuid> selection_;
    bool redacting_ = false;
    std::optional<std::vector<ScreenshotLine>> textLines_;
    bool readingText_ = false;
    std::optional<Backdrop> backdrop_;
    std::optional<QImage> wallpaper_;
    mutable std::optional<std::optional<QImage>> backgroundLayer_;
    std::optional<Watermark> watermark_;
    Vector watermarkOffset_;
    WatermarkContext watermarkContext_;
    struct MarkCache {
        Watermark watermark;
        std::string text;
        Size area;
        std::optional<WatermarkRenderer::Mark> mark;
    };
    mutable std::optional<MarkCache> markCache_;
    struct Sample {
        std::optional<Rect> crop;
        std::uint32_t rgb = 0;
    };
    mutable std::optional<Sample> sample_;
    mutable std::optional<std::optional<Rect>> backgroundLayerCrop_;
    std::optional<Edit> liveStart_;
    Preferences* preferences_ = nullptr;
    Readers readers_;
};

} // namespace quillmere
