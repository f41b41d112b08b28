#pragma once

#include <stdexcept>
#include <string>

namespace quillmere {

// The history store's error; its description is exactly its message.
class ClipStoreError : public std::runtime_error {
public:
    explicit ClipStoreError(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

} // namespace quillmere
