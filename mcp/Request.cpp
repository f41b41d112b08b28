#include "mcp/Request.h"

#include "core/history/ClipKind.h"
#include "core/history/ClipRules.h"
#include "core/support/Dates.h"
#include "mcp/McpError.h"

#include <cmath>

namespace quillmere::mcp {

namespace {

constexpr std::size_t kMaxQueryScalars = 256;
constexpr std::size_t kMaxDateBytes = 40;
constexpr int kMaxLimit = 50;

[[noreturn]] void invalid()
{
    throw MCPError(MCPError::Case::invalid);
}

std::size_t scalarCount(const std::string& text)
{
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

// A positive whole number that fits 64 signed bits; booleans and quoted digits fail.
std::int64_t positiveInteger(const nlohmann::json* value)
{
    if (!value || !value->is_number())
        invalid();
    std::int64_t result = 0;
    if (value->is_number_integer() && !value->is_number_unsigned()) {
        result = value->get<std::int64_t>();
    } else if (value->is_number_unsigned()) {
        const auto unsignedValue = value->get<std::uint64_t>();
        if (unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            invalid();
        result = static_cast<std::int64_t>(unsignedValue);
    } else {
        const double d = value->get<double>();
        // 2^63 itself is out of range; every double below it converts exactly when integral.
        if (!std::isfinite(d) || d != std::floor(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            invalid();
        result = static_cast<std::int64_t>(d);
    }
    if (result <= 0)
        invalid();
    return result;
}

bool digits(const std::string& s, std::size_t at, std::size_t count)
{
    if (at + count > s.size())
        return false;
    for (std::size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
    }
    return true;
}

// ^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(?:\.\d+)?(?:Z|[+-]\d\d:\d\d)$
bool hasDateShape(const std::string& s)
{
    if (!(digits(s, 0, 4) && s.size() > 19 && s[4] == '-' && digits(s, 5, 2) && s[7] == '-' && digits(s, 8, 2)
            && s[10] == 'T' && digits(s, 11, 2) && s[13] == ':' && digits(s, 14, 2) && s[16] == ':'
            && digits(s, 17, 2)))
        return false;
    std::size_t at = 19;
    if (s[at] == '.') {
        const std::size_t start = ++at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9')
            ++at;
        if (at == start)
            return false;
    }
    if (at < s.size() && s[at] == 'Z')
        return at + 1 == s.size();
    return at + 6 == s.size() && (s[at] == '+' || s[at] == '-') && digits(s, at + 1, 2) && s[at + 3] == ':'
        && digits(s, at + 4, 2);
}

double date(const nlohmann::json& arguments, const char* key, double fallback)
{
    const auto found = arguments.find(key);
    if (found == arguments.end())
        return fallback;
    if (!found->is_string())
        invalid();
    const auto& text = found->get_ref<const std::string&>();
    if (text.size() > kMaxDateBytes || !hasDateShape(text))
        invalid();
    const auto parsed = dates::parseIso8601(text);
    if (!parsed)
        invalid();
    return *parsed;
}

const nlohmann::json* member(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

} // namespace

Request Request::make(Tool tool, const nlohmann::json& arguments)
{
    const auto accepted = properties(tool);
    for (const auto& [name, value] : arguments.items()) {
        if (!accepted.contains(name))
            invalid();
    }

    Request request;
    request.tool = tool;

    std::string query;
    if (const auto* value = member(arguments, "query")) {
        if (!value->is_string() || scalarCount(value->get_ref<const std::string&>()) > kMaxQueryScalars)
            invalid();
        query = value->get<std::string>();
    }
    request.words = ClipRules::searchWords(query);

    if (const auto* value = member(arguments, "type")) {
        if (!value->is_string() || !clipKindFromRawValue(value->get_ref<const std::string&>()))
            invalid();
        request.kind = value->get<std::string>();
    }

    if (isSingle(tool)) {
        request.id = positiveInteger(member(arguments, "id"));
        request.limit = 1;
    } else {
        const nlohmann::json defaultLimit = 10;
        const auto* limit = member(arguments, "limit");
        const auto value = positiveInteger(limit ? limit : &defaultLimit);
        if (value > kMaxLimit)
            invalid();
        request.limit = static_cast<int>(value);
    }

    request.from = date(arguments, "from", -std::numeric_limits<double>::infinity());
    request.to = date(arguments, "to", std::numeric_limits<double>::infinity());
    if (request.to < request.from)
        invalid();
    return request;
}

} // namespace quillmere::mcp
