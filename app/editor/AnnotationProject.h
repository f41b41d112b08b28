#pragma once

#include "core/capture/AnnotationProjectState.h"
#include "core/support/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quillmere {

// An editable screenshot file: a binary property list {"version": 1,
// "original": the unedited picture as PNG, "metadata": the state as JSON}.
// Qt-free, keeps nothing, any thread.
//
// Errors, each a type of its own:
// - FileError writeUnknown: the picture cannot be encoded, or a number in
//   the state cannot be written;
// - json::DecodingError: the bytes are no property list with the three keys
//   of the right types, or the metadata is no JSON of a state;
// - FileError readUnknown: a version other than 1, or a file that cannot be
//   read (not a regular file, larger than maxFileBytes);
// - FileError readCorruptFile: the state or the picture breaks a rule.
struct AnnotationProject {
    using State = AnnotationProjectState;

    std::int64_t version = 1;
    std::string original; // PNG bytes
    std::string metadata; // UTF-8 JSON of the state

    static constexpr std::string_view extension = "quillmere";
    static constexpr std::string_view legacyExtension = "marlind"; // read only
    static constexpr std::string_view typeIdentifier = "app.quillmere.annotation";
    static constexpr std::string_view legacyTypeIdentifier = "app.marlind.annotation";
    static constexpr std::size_t maxFileBytes = std::size_t{1} << 30;

    struct Opened {
        Bitmap picture;
        State state;
    };

    // The file's bytes; the same picture and state always give the same bytes.
    static std::string encode(const Bitmap& original, const State& state);
    // The picture and the state of a file's bytes, checked.
    static Opened decode(std::string_view bytes);
    // Reads and decodes a file without blocking on FIFOs or devices.
    static Opened read(const std::filesystem::path& path);

    // Whether an opened file is read as an editable screenshot (any
    // extension but "png", in any case).
    static bool opensAsProject(const std::filesystem::path& path);
    // Whether the shell routes a file of this name to the screenshot opener.
    static bool isProjectFile(const std::filesystem::path& path);
};

} // namespace quillmere
