#include "core/settingsfile/ConfigPackError.h"

namespace quillmere {

const char* ConfigPackError::what() const noexcept
{
    switch (kind_) {
    case Kind::newerVersion: return "The settings file needs a newer version.";
    case Kind::tooLarge: return "The settings file is too large.";
    case Kind::notAPack: return "The file is not a settings file.";
    case Kind::damaged: return "The settings file is damaged.";
    }
    return "The settings file cannot be read.";
}

} // namespace quillmere
