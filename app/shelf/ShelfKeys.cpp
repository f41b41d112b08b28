#include "app/shelf/ShelfController.h"
#include "platform/desktop/KeyEvent.h"
#include "platform/desktop/VirtualKeys.h"

#include <QPointer>
#include <QString>

#include <array>

namespace quillmere {

namespace {

namespace keycode = desktop::keycode;
namespace modifier = desktop::modifier;

// By key position, so they stay put whatever the layout.
constexpr std::array<int, 9> numberKeys{keycode::digit1, keycode::digit2, keycode::digit3, keycode::digit4,
                                        keycode::digit5, keycode::digit6, keycode::digit7, keycode::digit8,
                                        keycode::digit9};

const ShelfAnimation keySpring = ShelfAnimation::spring(0.36, 0.82);

} // namespace

bool ShelfController::handle(const desktop::KeyEvent& event)
{
    const bool shift = event.modifiers & modifier::shift;
    const bool command = event.modifiers & modifier::command;
    const ShelfAnimation quickLookSpring = state_.motion ? ShelfAnimation::spring(0.42, 0.8) : ShelfAnimation{};

    openedByHover_ = false;
    // The key acts on the list the user sees, not on one still being read.
    if (event.keyCode != keycode::tab && model_.loading())
        model_.reload(false);

    switch (event.keyCode) {
    case keycode::returnKey:
    case keycode::keypadEnter: {
        const auto selected = model_.selected();
        if (!selected)
            return true;
        if (!shift)
            model_.onPaste(*selected, false);
        else if (selected->kind == ClipKind::image)
            model_.editImage(*selected);
        else if (selected->kind == ClipKind::text)
            model_.onPaste(*selected, true);
        return true;
    }
    case keycode::tab:
        // The chips follow the filter in their own motion.
        model_.cycleFilter(shift);
        return true;
    case keycode::escape:
        if (state_.quickLook())
            state_.setQuickLook(false, keySpring);
        else if (!model_.query().empty())
            model_.setQuery("");
        else
            hide();
        return true;
    case keycode::home:
        model_.move(-1000);
        return true;
    case keycode::end:
        model_.move(1000);
        return true;
    case keycode::leftArrow:
        model_.move(command ? -1000 : -1);
        return true;
    case keycode::rightArrow:
        model_.move(command ? 1000 : 1);
        return true;
    case keycode::downArrow:
        if (!state_.quickLook() && model_.selected())
            state_.setQuickLook(true, quickLookSpring);
        return true;
    case keycode::upArrow:
        if (state_.quickLook())
            state_.setQuickLook(false, keySpring);
        return true;
    default:
        break;
    }
    if (!command)
        return false;

    for (std::size_t index = 0; index < numberKeys.size(); ++index)
        if (event.keyCode == numberKeys[index]) {
            model_.paste(static_cast<int>(index), shift);
            return true;
        }
    if (event.keyCode == keycode::deleteKey || event.keyCode == keycode::forwardDelete) {
        deleteSelected();
        return true;
    }
    const QString letter = QString::fromStdString(event.charactersIgnoringModifiers).toLower();
    if (letter == QLatin1String("p")) {
        model_.togglePin();
        return true;
    }
    if (letter == QLatin1String("y")) {
        state_.setQuickLook(!state_.quickLook(), quickLookSpring);
        return true;
    }
    if (letter == QLatin1String("w")) {
        hide();
        return true;
    }
    if (letter == QLatin1String("h")) {
        showFullHistory();
        return true;
    }
    return false;
}

} // namespace quillmere
