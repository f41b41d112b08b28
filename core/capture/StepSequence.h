#pragma once

#include "core/capture/StepCaptionPainter.h"
#include "core/support/Bitmap.h"
#include "core/support/ImageCodec.h"
#include "core/support/Uuid.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// The screenshots of step mode as numbered steps with captions, kept in
// capture order although pictures arrive later, and their two exports.
class StepSequence {
public:
    struct Step {
        Uuid id;
        std::optional<image::Bytes> png; // none while the capture is being made
        std::string caption;
    };

    // Why an export refused; the step mode controller words the message.
    class Failure : public std::exception {
    public:
        enum class Kind {
            unfinished,   // still collecting, no steps, or a picture missing
            invalidImage, // a step's PNG cannot be read or scaled
            tooLarge,     // the tall picture would exceed the pixel limit or cannot be drawn
        };
        explicit Failure(Kind kind) : kind(kind) {}
        const char* what() const noexcept override;
        friend bool operator==(const Failure& a, const Failure& b) { return a.kind == b.kind; }

        Kind kind;
    };

    bool collecting() const { return collecting_; }
    const std::vector<Step>& steps() const { return steps_; }
    bool pending() const;
    bool ready() const;

    // Appends an empty step for a capture just taken; none once finished.
    std::optional<Uuid> reserve();
    // Gives a reserved step its picture, or drops it when the capture failed.
    void complete(const Uuid& id, std::optional<image::Bytes> png);
    void finish();

    // Review edits; they apply only once finished and with nothing pending.
    void move(const Uuid& id, int by);
    void remove(const Uuid& id);
    void caption(const Uuid& id, std::string text);

    // Writes "Quillmere Steps" (or the next free "Quillmere Steps N") into
    // `in`, holding one PNG per step and "steps.md"; returns that folder.
    // Throws Failure, or the file system's error.
    std::filesystem::path writeMarkdown(const std::filesystem::path& in) const;

    // All steps in one tall picture of at most `pixelLimit` pixels. Throws Failure.
    Bitmap sheet(std::int64_t pixelLimit, const StepCaptionPainter& painter) const;

private:
    bool editable() const { return !collecting_ && !steps_.empty() && !pending(); }
    std::vector<Step>::iterator find(const Uuid& id);

    bool collecting_ = true;
    std::vector<Step> steps_;
};

} // namespace quillmere
