#pragma once

#include <stdexcept>

namespace quillmere {

// A file error of the platform's kind, for values read from or written into
// documents: the code says what went wrong, there is no further information.
class FileError : public std::runtime_error {
public:
    // The platform's numbers for these codes.
    enum class Code { readUnknown = 256, readCorruptFile = 259, writeUnknown = 512 };

    explicit FileError(Code code)
        : std::runtime_error(code == Code::readCorruptFile ? "The file is damaged."
                             : code == Code::readUnknown ? "The file could not be read."
                                                         : "The file could not be written.")
        , code_(code)
    {
    }

    Code code() const { return code_; }

private:
    Code code_;
};

} // namespace quillmere
