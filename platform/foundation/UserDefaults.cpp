#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <sys/stat.h>
#include <system_error>

namespace quillmere {

namespace defaults_conversion {

namespace {

std::string_view skipSpaces(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    return text;
}

} // namespace

bool textAsBool(std::string_view text)
{
    // Y, y, T, t or a digit 1-9 after blanks, a sign and leading zeros.
    text = skipSpaces(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    while (!text.empty() && text.front() == '0')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const char first = text.front();
    return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
}

std::int64_t textAsInteger(std::string_view text)
{
    text = skipSpaces(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        const int digit = c - '0';
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10)
            return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

double textAsDouble(std::string_view text)
{
    text = skipSpaces(text);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

std::string numberAsText(const PropertyValue& number)
{
    if (const auto* flag = number.get<bool>())
        return *flag ? "1" : "0";
    if (const auto* integer = number.get<std::int64_t>())
        return std::to_string(*integer);
    if (const auto* real = number.get<double>()) {
        if (std::isfinite(*real) && *real == std::trunc(*real) && std::fabs(*real) < 1e15)
            return std::to_string(static_cast<std::int64_t>(*real));
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *real);
        return std::string(buffer, result.ptr);
    }
    return {};
}

} // namespace defaults_conversion

namespace {

// A file is written only when reading it back gives what was meant: texts
// with NUL bytes or invalid UTF-8, dates out of range, nesting too deep or
// a domain too large for the reader are refused, not stored changed.
bool holdsExactly(const std::string& bytes, const PropertyValue& meant)
{
    if (bytes.size() > propertylist::maxDomainFileBytes)
        return false;
    const auto read = propertylist::decode(bytes);
    return read && *read == meant;
}

} // namespace

UserDefaults::UserDefaults(std::string domain)
    : UserDefaults(std::move(domain), defaultFolder())
{
}

UserDefaults::UserDefaults(std::string domain, std::filesystem::path folder)
    : domain_(std::move(domain))
    , path_(std::move(folder) / (domain_ + ".plist"))
{
    synchronize();
}

std::filesystem::path UserDefaults::defaultFolder()
{
    const auto config = paths::configHome();
    return (config ? *config : paths::temporary()) / "quillmere";
}

std::optional<PropertyValue::Dictionary> UserDefaults::readStored() const
{
    auto root = propertylist::readFile(path_);
    if (!root)
        return std::nullopt;
    if (auto* dictionary = root->get<PropertyValue::Dictionary>())
        return std::move(*dictionary);
    return std::nullopt;
}

std::optional<UserDefaults::FileMark> UserDefaults::markOfFile() const
{
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0)
        return std::nullopt;
    return FileMark{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino), info.st_size,
                    info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

bool UserDefaults::synchronize()
{
    // Marked before reading: a file replaced meanwhile is read again later.
    const std::optional<FileMark> mark = markOfFile();
    if (auto stored = readStored()) {
        values_ = std::move(*stored);
        mark_ = mark;
        return true;
    }
    mark_.reset();
    std::error_code error;
    if (!std::filesystem::exists(path_, error)) {
        values_.clear();
        return true;
    }
    return false;
}

std::optional<PropertyValue> UserDefaults::object(std::string_view key) const
{
    const auto found = values_.find(std::string(key));
    if (found == values_.end())
        return std::nullopt;
    return found->second;
}

bool UserDefaults::boolForKey(std::string_view key) const
{
    const auto value = object(key);
    if (!value)
        return false;
    if (const auto number = value->number())
        return *number != 0;
    if (const auto* text = value->get<std::string>())
        return defaults_conversion::textAsBool(*text);
    return false;
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const
{
    const auto value = object(key);
    if (!value)
        return 0;
    if (const auto* integer = value->get<std::int64_t>())
        return *integer;
    if (const auto number = value->number()) {
        if (!std::isfinite(*number))
            return 0;
        return static_cast<std::int64_t>(std::clamp(std::trunc(*number), -9.2e18, 9.2e18));
    }
    if (const auto* text = value->get<std::string>())
        return defaults_conversion::textAsInteger(*text);
    return 0;
}

double UserDefaults::doubleForKey(std::string_view key) const
{
    const auto value = object(key);
    if (!value)
        return 0;
    if (const auto number = value->number())
        return *number;
    if (const auto* text = value->get<std::string>())
        return defaults_conversion::textAsDouble(*text);
    return 0;
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const
{
    const auto value = object(key);
    if (!value)
        return std::nullopt;
    if (const auto* text = value->get<std::string>())
        return *text;
    if (value->isNumber())
        return defaults_conversion::numberAsText(*value);
    return std::nullopt;
}

std::optional<PropertyData> UserDefaults::dataForKey(std::string_view key) const
{
    const auto value = object(key);
    if (const auto* data = value ? value->get<PropertyData>() : nullptr)
        return *data;
    return std::nullopt;
}

std::optional<PropertyValue::Array> UserDefaults::arrayForKey(std::string_view key) const
{
    const auto value = object(key);
    if (const auto* array = value ? value->get<PropertyValue::Array>() : nullptr)
        return *array;
    return std::nullopt;
}

std::optional<PropertyValue::Dictionary> UserDefaults::dictionaryForKey(std::string_view key) const
{
    const auto value = object(key);
    if (const auto* dictionary = value ? value->get<PropertyValue::Dictionary>() : nullptr)
        return *dictionary;
    return std::nullopt;
}

std::optional<std::vector<std::string>> UserDefaults::stringArrayForKey(std::string_view key) const
{
    const auto array = arrayForKey(key);
    if (!array)
        return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(array->size());
    for (const auto& item : *array) {
        const auto* text = item.get<std::string>();
        if (!text)
            return std::nullopt;
        texts.push_back(*text);
    }
    return texts;
}

bool UserDefaults::set(std::string_view key, PropertyValue value)
{
    return change(key, std::move(value));
}

bool UserDefaults::remove(std::string_view key)
{
    return change(key, std::nullopt);
}

bool UserDefaults::change(std::string_view key, const std::optional<PropertyValue>& value)
{
    // Start from the file as it is now, so another handle's writes survive.
    PropertyValue::Dictionary next = currentStored();
    if (value)
        next.insert_or_assign(std::string(key), *value);
    else
        next.erase(std::string(key));
    return write(std::move(next));
}

bool UserDefaults::setValues(const PropertyValue::Dictionary& values)
{
    PropertyValue::Dictionary next = currentStored();
    for (const auto& [key, value] : values)
        next.insert_or_assign(key, value);
    return write(std::move(next));
}

PropertyValue::Dictionary UserDefaults::currentStored() const
{
    const std::optional<FileMark> mark = markOfFile();
    if (!mark)
        return {};
    // Still the file this handle left: nobody else wrote meanwhile.
    if (mark == mark_)
        return values_;
    return readStored().value_or(values_);
}

bool UserDefaults::write(PropertyValue::Dictionary next)
{
    try {
        const auto folder = path_.parent_path();
        std::filesystem::create_directories(folder.parent_path());
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        const PropertyValue root(next);
        const auto bytes = propertylist::encode(root, propertylist::Format::binary);
        if (!holdsExactly(bytes, root))
            return false;
        writeFileAtomically(path_, bytes, 0600);
    } catch (const std::exception&) {
        return false;
    }
    values_ = std::move(next);
    mark_ = markOfFile();
    return true;
}

} // namespace quillmere
