#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quillmere {

// Why a settings file cannot be read.
class ConfigPackError : public std::exception {
public:
    enum class Kind { newerVersion, tooLarge, notAPack, damaged };

    static ConfigPackError newerVersion(std::int64_t schema) { return ConfigPackError(Kind::newerVersion, schema); }
    static ConfigPackError tooLarge() { return ConfigPackError(Kind::tooLarge, 0); }
    static ConfigPackError notAPack() { return ConfigPackError(Kind::notAPack, 0); }
    static ConfigPackError damaged() { return ConfigPackError(Kind::damaged, 0); }

    Kind kind() const { return kind_; }
    std::int64_t schema() const { return schema_; } // for newerVersion

    const char* what() const noexcept override;

    friend bool operator==(const ConfigPackError& a, const ConfigPackError& b)
    {
        return a.kind_ == b.kind_ && a.schema_ == b.schema_;
    }

private:
    ConfigPackError(Kind kind, std::int64_t schema)
        : kind_(kind)
        , schema_(schema)
    {
    }

    Kind kind_;
    std::int64_t schema_;
};

// A pack holding a value JSON cannot carry (a number that is not finite).
class ConfigPackEncodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace quillmere
