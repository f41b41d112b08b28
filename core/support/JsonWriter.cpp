#include "core/support/JsonWriter.h"

#include "core/support/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace quillmere::json {

namespace {

// What a character needs in a JSON text: nothing, or its escape.
bool needsEscape(unsigned char c, bool escapeSlashes)
{
    return c < 0x20 || c == '"' || c == '\\' || (escapeSlashes && c == '/');
}

void appendValid(std::string& out, std::string_view text, bool escapeSlashes)
{
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needsEscape(c, escapeSlashes))
            continue;
        // Plain characters go over in runs.
        out.append(text.substr(run, i - run));
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '/': out += "\\/"; break;
        default: {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        }
        }
    }
    out.append(text.substr(run));
}

} // namespace

void appendQuoted(std::string& out, std::string_view text, bool escapeSlashes)
{
    out.push_back('"');
    if (utf8::isValid(text))
        appendValid(out, text, escapeSlashes);
    else
        appendValid(out, utf8::sanitized(text), escapeSlashes);
    out.push_back('"');
}

namespace {

void appendNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        out += (std::string_view(buffer) == "-0") ? "0" : buffer;
        return;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

template <typename Json>
class Writer {
public:
    explicit Writer(const WriteOptions& options)
        : options_(options)
        , separator_(options.keySeparator ? options.keySeparator : (options.pretty ? " : " : ":"))
    {
    }

    void write(const Json& value, int depth)
    {
        switch (value.type()) {
        case nlohmann::json::value_t::object: writeObject(value, depth); break;
        case nlohmann::json::value_t::array: writeArray(value, depth); break;
        case nlohmann::json::value_t::string:
            appendQuoted(out_, value.template get_ref<const std::string&>(), options_.escapeSlashes);
            break;
        case nlohmann::json::value_t::boolean: out_ += value.template get<bool>() ? "true" : "false"; break;
        case nlohmann::json::value_t::number_integer: out_ += std::to_string(value.template get<std::int64_t>()); break;
        case nlohmann::json::value_t::number_unsigned: out_ += std::to_string(value.template get<std::uint64_t>()); break;
        case nlohmann::json::value_t::number_float: appendNumber(out_, value.template get<double>()); break;
        default: out_ += "null"; break;
        }
    }

    std::string take() { return std::move(out_); }

private:
    void newline(int depth)
    {
        if (!options_.pretty)
            return;
        out_.push_back('\n');
        out_.append(static_cast<std::size_t>(depth) * 2, ' ');
    }

    void writeObject(const Json& value, int depth)
    {
        if (value.empty()) {
            out_ += "{}";
            return;
        }
        std::vector<typename Json::const_iterator> members;
        for (auto it = value.cbegin(); it != value.cend(); ++it)
            members.push_back(it);
        if (options_.sortedKeys) {
            // Byte order of UTF-8 is code point order.
            std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.key() < b.key(); });
        }
        out_.push_back('{');
        bool first = true;
        for (const auto& member : members) {
            if (!first)
                out_.push_back(',');
            first = false;
            newline(depth + 1);
            appendQuoted(out_, member.key(), options_.escapeSlashes);
            out_ += separator_;
            write(member.value(), depth + 1);
        }
        newline(depth);
        out_.push_back('}');
    }

    void writeArray(const Json& value, int depth)
    {
        if (value.empty()) {
            out_ += "[]";
            return;
        }
        out_.push_back('[');
        bool first = true;
        for (const auto& element : value) {
            if (!first)
                out_.push_back(',');
            first = false;
            newline(depth + 1);
            write(element, depth + 1);
        }
        newline(depth);
        out_.push_back(']');
    }

    const WriteOptions& options_;
    std::string separator_;
    std::string out_;
};

} // namespace

std::string write(const nlohmann::json& value, const WriteOptions& options)
{
    Writer<nlohmann::json> writer(options);
    writer.write(value, 0);
    return writer.take();
}

std::string write(const nlohmann::ordered_json& value, const WriteOptions& options)
{
    Writer<nlohmann::ordered_json> writer(options);
    writer.write(value, 0);
    return writer.take();
}

} // namespace quillmere::json
