#pragma once

#include <exception>

namespace quillmere::mcp {

// Why a tool call could not be answered with data. Thrown by the argument
// checks and the history access; only the session layer catches it.
class MCPError : public std::exception {
public:
    enum class Case {
        invalid,     // the tool's arguments break the rules
        unavailable, // the history cannot be opened or read
        missing,     // the entry or its picture is not available
    };

    explicit MCPError(Case kind) : kind_(kind) {}
    Case kind() const { return kind_; }
    const char* what() const noexcept override;

private:
    Case kind_;
};

} // namespace quillmere::mcp
