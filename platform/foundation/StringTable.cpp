#include "platform/foundation/StringTable.h"

#include "core/support/Utf8.h"
#include "platform/foundation/BoundedFile.h"
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace quillmere {

namespace {

void appendCodePoint(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reader of the classic strings format: comments, quoted or bare tokens,
// "key" = "value"; pairs and "key"; shorthands.
class StringsParser {
public:
    explicit StringsParser(std::string_view text) : text_(text) {}

    std::optional<std::map<std::string, std::string>> parse()
    {
        std::map<std::string, std::string> entries;
        for (;;) {
            if (!skipBlanks())
                return std::nullopt;
            if (at_ >= text_.size())
                return entries;
            auto key = token();
            if (!key || !skipBlanks() || at_ >= text_.size())
                return std::nullopt;
            if (text_[at_] == ';') {
                ++at_;
                entries.insert_or_assign(*key, *key);
                continue;
            }
            if (text_[at_] != '=')
                return std::nullopt;
            ++at_;
            if (!skipBlanks())
                return std::nullopt;
            auto value = token();
            if (!value || !skipBlanks() || at_ >= text_.size() || text_[at_] != ';')
                return std::nullopt;
            ++at_;
            entries.insert_or_assign(std::move(*key), std::move(*value));
        }
    }

private:
    // False on an unterminated comment.
    bool skipBlanks()
    {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++at_;
            } else if (text_.substr(at_, 2) == "/*") {
                const auto end = text_.find("*/", at_ + 2);
                if (end == std::string_view::npos)
                    return false;
                at_ = end + 2;
            } else if (text_.substr(at_, 2) == "//") {
                const auto end = text_.find('\n', at_);
                at_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else {
                break;
            }
        }
        return true;
    }

    static bool isBareCharacter(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.'
            || c == '$' || c == ':' || c == '/' || c == '-';
    }

    std::optional<std::string> token()
    {
        if (text_[at_] != '"') {
            const std::size_t start = at_;
            while (at_ < text_.size() && isBareCharacter(text_[at_]))
                ++at_;
            if (at_ == start)
                return std::nullopt;
            return std::string(text_.substr(start, at_ - start));
        }
        ++at_;
        std::string out;
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"')
                return out;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size())
                return std::nullopt;
            const char escaped = text_[at_++];
            switch (escaped) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'a': out += '\a'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'u':
            case 'U': {
                auto unit = hex(4);
                if (!unit)
                    return std::nullopt;
                char32_t code = *unit;
                // A surrogate pair is written as two escapes.
                if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
                    at_ += 2;
                    auto low = hex(4);
                    if (!low)
                        return std::nullopt;
                    if (*low >= 0xDC00 && *low < 0xE000)
                        code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
                }
                if (code >= 0xD800 && code < 0xE000)
                    code = 0xFFFD;
                appendCodePoint(out, code);
                break;
            }
            default:
                if (escaped >= '0' && escaped <= '7') {
                    char32_t code = static_cast<char32_t>(escaped - '0');
                    for (int i = 0; i < 2 && at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '7'; ++i)
                        code = code * 8 + static_cast<char32_t>(text_[at_++] - '0');
                    appendCodePoint(out, code);
                } else {
                    out += escaped; // \" \\ \' and anything else stand for themselves
                }
            }
        }
        return std::nullopt;
    }

    std::optional<char32_t> hex(int digits)
    {
        char32_t value = 0;
        for (int i = 0; i < digits; ++i) {
            if (at_ >= text_.size())
                return std::nullopt;
            const char c = text_[at_++];
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<char32_t>(digit);
        }
        return value;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

std::string decodeText(std::string_view bytes)
{
    const auto utf16 = [&](bool bigEndian) {
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]);
            const auto b = static_cast<unsigned char>(bytes[i + 1]);
            units += static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
        }
        return utf8::fromUtf16(units);
    };
    if (bytes.starts_with("\xFF\xFE"))
        return utf16(false);
    if (bytes.starts_with("\xFE\xFF"))
        return utf16(true);
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return utf8::sanitized(bytes);
}

// A property-list table: a dictionary whose text values are the entries.
std::optional<std::map<std::string, std::string>> entriesOf(const std::optional<PropertyValue>& root)
{
    const auto* dictionary = root ? root->get<PropertyValue::Dictionary>() : nullptr;
    if (!dictionary)
        return std::nullopt;
    std::map<std::string, std::string> entries;
    for (const auto& [key, value] : *dictionary) {
        if (const auto* text = value.get<std::string>())
            entries.emplace(key, *text);
    }
    return entries;
}

} // namespace

std::optional<std::map<std::string, std::string>> StringTable::parse(std::string_view content)
{
    if (content.starts_with("bplist"))
        return entriesOf(propertylist::decode(content));
    const std::string text = decodeText(content);
    std::string_view trimmed(text);
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\n' || trimmed.front() == '\r' || trimmed.front() == '\t'))
        trimmed.remove_prefix(1);
    if (trimmed.starts_with("<?xml") || trimmed.starts_with("<plist") || trimmed.starts_with("<!DOCTYPE"))
        return entriesOf(propertylist::decode(trimmed));
    return StringsParser(text).parse();
}

StringTable StringTable::loadFolder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".strings" && it->is_regular_file(error))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    StringTable table;
    for (const auto& file : files)
        table.mergeFile(file);
    return table;
}

StringTable StringTable::loadFile(const std::filesystem::path& file)
{
    StringTable table;
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error))
        table.mergeFile(file);
    return table;
}

void StringTable::mergeFile(const std::filesystem::path& file)
{
    const auto bytes = readBoundedFile(file, maxFileBytes);
    if (auto entries = bytes ? parse(*bytes) : std::nullopt)
        merge(*entries);
}

void StringTable::merge(const std::map<std::string, std::string>& entries)
{
    for (const auto& [key, value] : entries)
        entries_.insert_or_assign(key, value);
}

const std::string* StringTable::find(std::string_view key) const
{
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

std::string StringTable::lookup(std::string_view key) const
{
    const auto* found = find(key);
    return found ? *found : std::string(key);
}

} // namespace quillmere
