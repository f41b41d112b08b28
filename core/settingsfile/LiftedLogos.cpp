#include "core/settingsfile/LiftedLogos.h"

#include <vector>

namespace quillmere {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isBase64(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
           || c == '=';
}

// A scan of JSON text that only finds where things are; the JSON reader
// still judges the whole.
class Scan {
public:
    explicit Scan(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ >= text_.size(); }
    std::size_t at() const { return at_; }

    void blanks()
    {
        while (!atEnd() && isBlank(text_[at_]))
            ++at_;
    }

    bool take(char c)
    {
        blanks();
        if (atEnd() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }

    // A string without escapes: its characters, or nothing.
    std::optional<std::string_view> plainString()
    {
        if (!take('"'))
            return std::nullopt;
        const std::size_t start = at_;
        const std::size_t end = text_.find_first_of("\"\\", start);
        if (end == std::string_view::npos || text_[end] != '"')
            return std::nullopt;
        at_ = end + 1;
        return text_.substr(start, end - start);
    }

    // Any value, passed over; false when it is not plainly one.
    bool skipValue()
    {
        blanks();
        if (atEnd())
            return false;
        const char c = text_[at_];
        if (c == '"')
            return skipString();
        if (c != '{' && c != '[') {
            while (!atEnd() && !isBlank(text_[at_]) && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ']')
                ++at_;
            return true;
        }
        std::vector<char> open;
        while (!atEnd()) {
            const char d = text_[at_];
            if (d == '"') {
                if (!skipString())
                    return false;
                continue;
            }
            ++at_;
            if (d == '{' || d == '[') {
                open.push_back(d == '{' ? '}' : ']');
            } else if (d == '}' || d == ']') {
                if (open.empty() || open.back() != d)
                    return false;
                open.pop_back();
                if (open.empty())
                    return true;
            }
        }
        return false;
    }

private:
    bool skipString()
    {
        ++at_;
        while (!atEnd()) {
            const char c = text_[at_++];
            if (c == '\\')
                ++at_;
            else if (c == '"')
                return true;
        }
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<LiftedLogos> liftLogos(std::string_view json)
{
    Scan scan(json);
    if (!scan.take('{'))
        return std::nullopt;
    // Where each logo's text stands, in file order.
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    LiftedLogos lifted;
    if (!scan.take('}')) {
        do {
            const auto key = scan.plainString();
            if (!key || !scan.take(':'))
                return std::nullopt;
            if (*key != "logos") {
                if (!scan.skipValue())
                    return std::nullopt;
                continue;
            }
            // A later "logos" replaces an earlier one.
            lifted.texts.clear();
            if (!scan.take('{'))
                return std::nullopt;
            if (scan.take('}'))
                continue;
            do {
                const auto name = scan.plainString();
                if (!name || !scan.take(':'))
                    return std::nullopt;
                scan.blanks();
                const std::size_t start = scan.at() + 1;
                const auto text = scan.plainString();
                if (!text)
                    return std::nullopt;
                for (const char c : *text)
                    if (!isBase64(c))
                        return std::nullopt;
                spans.emplace_back(start, text->size());
                lifted.texts.insert_or_assign(std::string(*name), *text);
            } while (scan.take(','));
            if (!scan.take('}'))
                return std::nullopt;
        } while (scan.take(','));
        if (!scan.take('}'))
            return std::nullopt;
    }
    scan.blanks();
    if (!scan.atEnd())
        return std::nullopt;

    std::size_t kept = 0;
    for (const auto& [start, size] : spans) {
        lifted.rest.append(json.substr(kept, start - kept));
        kept = start + size;
    }
    lifted.rest.append(json.substr(kept));
    return lifted;
}

} // namespace quillmere
