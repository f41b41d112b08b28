#include "core/capture/StepSequence.h"

#include <algorithm>

namespace quillmere {

const char* StepSequence::Failure::what() const noexcept {
    switch (kind) {
    case Kind::unfinished: return "StepSequence.Failure.unfinished";
    case Kind::invalidImage: return "StepSequence.Failure.invalidImage";
    case Kind::tooLarge: return "StepSequence.Failure.tooLarge";
    }
    return "StepSequence.Failure";
}

bool StepSequence::pending() const {
    return std::any_of(steps_.begin(), steps_.end(), [](const Step& step) { return !step.png; });
}

bool StepSequence::ready() const { return !collecting_ && !steps_.empty() && !pending(); }

std::vector<StepSequence::Step>::iterator StepSequence::find(const Uuid& id) {
    return std::find_if(steps_.begin(), steps_.end(), [&](const Step& step) { return step.id == id; });
}

std::optional<Uuid> StepSequence::reserve() {
    if (!collecting_)
        return std::nullopt;
    steps_.push_back({Uuid::random(), std::nullopt, {}});
    return steps_.back().id;
}

void StepSequence::complete(const Uuid& id, std::optional<image::Bytes> png) {
    const auto step = find(id);
    if (step == steps_.end() || step->png)
        return;
    if (png)
        step->png = std::move(png);
    else
        steps_.erase(step); // a failed capture leaves no gap in the numbering
}

void StepSequence::finish() { collecting_ = false; }

void StepSequence::move(const Uuid& id, int by) {
    if (!editable())
        return;
    const auto step = find(id);
    if (step == steps_.end())
        return;
    const auto from = step - steps_.begin();
    const auto to = from + by;
    if (to < 0 || to >= std::ssize(steps_))
        return;
    Step moving = std::move(*step);
    steps_.erase(step);
    steps_.insert(steps_.begin() + to, std::move(moving));
}

void StepSequence::remove(const Uuid& id) {
    if (!editable())
        return;
    std::erase_if(steps_, [&](const Step& step) { return step.id == id; });
}

void StepSequence::caption(const Uuid& id, std::string text) {
    if (!editable())
        return;
    if (const auto step = find(id); step != steps_.end())
        step->caption = std::move(text);
}

} // namespace quillmere
