#include "core/support/Url.h"

#include "core/support/Hex.h"
#include "core/support/Utf8.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cstring>

namespace quillmere::url {

namespace {

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isUnreserved(char c)
{
    return isAlpha(c) || isDigit(c) || std::strchr("-._~", c) != nullptr;
}

bool isSubDelimiter(char c)
{
    return c != '\0' && std::strchr("!$&'()*+,;=", c) != nullptr;
}

// Characters that may stand unescaped somewhere in a URL.
bool isUrlCharacter(char c)
{
    return isUnreserved(c) || isSubDelimiter(c) || (c != '\0' && std::strchr(":/?#[]@", c) != nullptr);
}

bool hasOnlyUrlCharacters(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size())
                return false;
            if (hex::digitValue(text[i + 1]) < 0 || hex::digitValue(text[i + 2]) < 0)
                return false;
            i += 2;
        } else if (!isUrlCharacter(c)) {
            return false;
        }
    }
    return true;
}

std::optional<std::string_view> schemeOf(std::string_view text)
{
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    const auto name = text.substr(0, colon);
    if (name.find_first_of("/?#") != std::string_view::npos || !isAlpha(name[0]))
        return std::nullopt;
    for (char c : name) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }
    return name;
}

// Each component's own characters; escapes were checked for the whole text.
bool holdsOnly(std::string_view text, bool (*allowed)(char))
{
    return std::all_of(text.begin(), text.end(), [allowed](char c) { return c == '%' || allowed(c); });
}

bool isUserInfoCharacter(char c)
{
    return isUnreserved(c) || isSubDelimiter(c) || c == ':';
}

bool isRegNameCharacter(char c)
{
    return isUnreserved(c) || isSubDelimiter(c);
}

bool isPathCharacter(char c)
{
    return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '/';
}

// "v" 1*HEXDIG "." 1*( unreserved / sub-delims / ":" )
bool isFutureAddress(std::string_view text)
{
    if (text.size() < 4 || (text[0] != 'v' && text[0] != 'V'))
        return false;
    const auto dot = text.find('.');
    if (dot == std::string_view::npos || dot < 2 || dot + 1 == text.size())
        return false;
    for (char c : text.substr(1, dot - 1)) {
        if (hex::digitValue(c) < 0)
            return false;
    }
    for (char c : text.substr(dot + 1)) {
        if (c == '%' || !isUserInfoCharacter(c))
            return false;
    }
    return true;
}

bool isIpLiteral(std::string_view text)
{
    if (isFutureAddress(text))
        return true;
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN || text.find('%') != std::string_view::npos)
        return false;
    in6_addr address{};
    return inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}

// Takes the host out of an authority "user@host:port"; nothing when malformed.
std::optional<std::string> hostOf(std::string_view authority)
{
    const auto at = authority.find('@');
    if (at != std::string_view::npos && !holdsOnly(authority.substr(0, at), isUserInfoCharacter))
        return std::nullopt;
    auto hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
    std::string_view host;
    std::string_view rest;
    if (!hostPort.empty() && hostPort.front() == '[') {
        const auto close = hostPort.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = hostPort.substr(1, close - 1);
        rest = hostPort.substr(close + 1);
        if (!isIpLiteral(host))
            return std::nullopt;
    } else {
        const auto colon = hostPort.find(':');
        host = hostPort.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : hostPort.substr(colon);
        if (!holdsOnly(host, isRegNameCharacter))
            return std::nullopt;
    }
    if (!rest.empty()) {
        if (rest.front() != ':')
            return std::nullopt;
        for (char c : rest.substr(1)) {
            if (!isDigit(c))
                return std::nullopt;
        }
    }
    return std::string(host);
}

} // namespace

std::string Url::toString() const
{
    std::string out;
    if (scheme)
        out += *scheme + ":";
    if (authority)
        out += "//" + *authority;
    out += path;
    if (query)
        out += "?" + *query;
    if (fragment)
        out += "#" + *fragment;
    return out;
}

std::optional<Url> parse(std::string_view text)
{
    if (text.empty() || !hasOnlyUrlCharacters(text))
        return std::nullopt;
    Url url;
    auto rest = text;
    if (const auto scheme = schemeOf(rest)) {
        url.scheme = std::string(*scheme);
        rest.remove_prefix(scheme->size() + 1);
    }
    if (const auto hash = rest.find('#'); hash != std::string_view::npos) {
        const auto fragment = rest.substr(hash + 1);
        if (!holdsOnly(fragment, isQueryAllowed))
            return std::nullopt;
        url.fragment = std::string(fragment);
        rest = rest.substr(0, hash);
    }
    if (const auto question = rest.find('?'); question != std::string_view::npos) {
        const auto query = rest.substr(question + 1);
        if (!holdsOnly(query, isQueryAllowed))
            return std::nullopt;
        url.query = std::string(query);
        rest = rest.substr(0, question);
    }
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const auto slash = rest.find('/');
        const auto authority = rest.substr(0, slash);
        auto host = hostOf(authority);
        if (!host)
            return std::nullopt;
        url.authority = std::string(authority);
        if (!host->empty())
            url.host = std::move(*host);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash);
    } else if (!url.scheme && rest.substr(0, rest.find('/')).find(':') != std::string_view::npos) {
        // A relative reference whose first segment holds ":" would read as a scheme.
        return std::nullopt;
    }
    if (!holdsOnly(rest, isPathCharacter))
        return std::nullopt;
    url.path = std::string(rest);
    return url;
}

std::vector<QueryItem> queryItems(std::string_view query)
{
    std::vector<QueryItem> items;
    if (query.empty())
        return items;
    std::size_t start = 0;
    while (true) {
        const auto end = query.find('&', start);
        const auto piece = query.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        QueryItem item;
        item.raw = std::string(piece);
        const auto equals = piece.find('=');
        const auto name = piece.substr(0, equals);
        item.name = removingPercentEncoding(name).value_or(std::string(name));
        if (equals != std::string_view::npos) {
            const auto value = piece.substr(equals + 1);
            item.value = removingPercentEncoding(value).value_or(std::string(value));
        }
        items.push_back(std::move(item));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return items;
}

std::optional<std::string> removingPercentEncoding(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (text.size() - i < 3)
            return std::nullopt;
        const int high = hex::digitValue(text[i + 1]);
        const int low = hex::digitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    if (!utf8::isValid(out))
        return std::nullopt;
    return out;
}

std::optional<std::string> addingPercentEncoding(std::string_view text, bool (*allowed)(char))
{
    if (!utf8::isValid(text))
        return std::nullopt;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && allowed(c)) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

bool isQueryAllowed(char c)
{
    // Unreserved and sub-delimiters plus ":", "@", "/" and "?".
    return isUnreserved(c) || isSubDelimiter(c) || c == ':' || c == '@' || c == '/' || c == '?';
}

} // namespace quillmere::url
