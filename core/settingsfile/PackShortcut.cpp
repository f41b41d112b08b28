#include "core/settingsfile/PackShortcut.h"

#include "core/support/TextCase.h"
#include "core/support/Utf8.h"

namespace quillmere {

std::optional<PackShortcut> PackShortcut::sanitized() const
{
    const std::string label = utf8::graphemePrefix(text::lowercased(key), 4);
    const bool valid = keyCode >= 0 && keyCode <= 127 && (modifiers & (command | option | control)) != 0 && !label.empty();
    if (!valid)
        return std::nullopt;
    return PackShortcut{keyCode, modifiers & (shift | control | option | command), label};
}

const std::vector<PackShortcut>& PackShortcut::system()
{
    static const std::vector<PackShortcut> chords = {
        {20, command | shift, "3"},
        {21, command | shift, "4"},
        {23, command | shift, "5"},
        {49, command, " "},
    };
    return chords;
}

} // namespace quillmere
