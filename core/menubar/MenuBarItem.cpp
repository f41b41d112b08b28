#include "core/menubar/MenuBarLayout.h"

#include "core/menubar/MenuBarText.h"
#include "core/support/Characters.h"
#include "core/support/TextCase.h"

#include <array>

namespace quillmere::MenuBarLayout {

namespace mt = menubar_text;

namespace {

std::string joined(const std::vector<mt::Grapheme>& parts, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        out += parts[i].text;
    return out;
}

// Splits at commas into at most two pieces, dropping empty pieces.
std::vector<std::string> splitAtFirstComma(const std::string& label)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (pieces.size() < 1) {
        const auto comma = label.find(',', start);
        if (comma == std::string::npos)
            break;
        if (comma > start)
            pieces.push_back(label.substr(start, comma - start));
        start = comma + 1;
    }
    if (start < label.size())
        pieces.push_back(label.substr(start));
    return pieces;
}

std::optional<std::string> usableLabel(const std::optional<std::string>& title)
{
    auto label = Item::cleanLabel(title);
    if (label && Item::looksLikeIdentifier(*label))
        return std::nullopt;
    return label;
}

std::string ownerWithoutDecorations(std::string owner)
{
    static constexpr std::array<std::string_view, 4> kSuffixes = {"MenuBarExtra", " Menu Bar", " Menu", " Helper"};
    for (const auto suffix : kSuffixes) {
        if (owner.size() > suffix.size() && mt::endsWith(owner, suffix))
            owner.resize(owner.size() - suffix.size());
    }
    return owner;
}

} // namespace

const std::set<std::string>& Item::systemHosts()
{
    static const std::set<std::string> hosts = {
        "Control Center", "SystemUIServer", "TextInputMenuAgent", "Spotlight", "ControlCenter", "NotificationCenter"};
    return hosts;
}

bool Item::isSystem() const
{
    return systemHosts().contains(owner);
}

std::optional<std::string> Item::cleanLabel(const std::optional<std::string>& label)
{
    if (!label)
        return std::nullopt;
    const auto parts = mt::graphemes(*label);
    std::size_t start = 0;
    while (start < parts.size() && parts[start].kind == mt::CharClass::newline)
        ++start;
    std::size_t end = start;
    while (end < parts.size() && parts[end].kind != mt::CharClass::newline)
        ++end;
    auto trimmed = mt::trimBlanks(joined(parts, start, end));
    if (trimmed.empty() || isPlaceholder(trimmed))
        return std::nullopt;
    return trimmed;
}

bool Item::isPlaceholder(std::string_view label)
{
    const auto parts = mt::graphemes(mt::trimBlanks(label));
    std::size_t hyphen = parts.size();
    for (std::size_t i = parts.size(); i-- > 0;) {
        if (parts[i].text == "-") {
            hyphen = i;
            break;
        }
    }
    if (hyphen == parts.size() || hyphen == 0 || hyphen + 1 == parts.size())
        return false;
    for (std::size_t i = 0; i < hyphen; ++i) {
        if (parts[i].kind != mt::CharClass::letter)
            return false;
    }
    for (std::size_t i = hyphen + 1; i < parts.size(); ++i) {
        if (!parts[i].numeric)
            return false;
    }
    return true;
}

bool Item::looksLikeIdentifier(std::string_view label)
{
    if (mt::contains(label, " ") || !mt::contains(label, "."))
        return false;
    const auto parts = mt::graphemes(label);
    for (const auto& part : parts) {
        const bool allowed = part.kind == mt::CharClass::letter || part.kind == mt::CharClass::number
            || part.text == "." || part.text == "-" || part.text == "_";
        if (!allowed)
            return false;
    }
    return !parts.empty() && parts.front().kind == mt::CharClass::letter;
}

std::string Item::name() const
{
    const auto label = cleanLabel(title);
    if (!label || mt::equalIgnoringCase(*label, owner))
        return owner;
    if (isSystem())
        return *label;
    return owner + " \u2014 " + *label;
}

std::string Item::panelTitle() const
{
    const auto label = usableLabel(title);
    if (label && isSystem()) {
        const auto pieces = splitAtFirstComma(*label);
        return pieces.empty() ? *label : mt::trimBlanks(pieces.front());
    }
    if (label) {
        const auto lowerOwner = text::lowercased(owner);
        const bool decoratedOwner = mt::contains(lowerOwner, "helper") || mt::contains(lowerOwner, "menubar")
            || mt::contains(lowerOwner, "agent");
        // Canonically equivalent spellings must match, so compare composed forms.
        if (decoratedOwner && !mt::contains(chars::nfc(*label), chars::nfc(owner)))
            return *label;
    }
    return ownerWithoutDecorations(owner);
}

std::optional<std::string> Item::panelSubtitle() const
{
    const auto label = usableLabel(title);
    if (!label)
        return std::nullopt;
    if (isSystem()) {
        const auto pieces = splitAtFirstComma(*label);
        if (pieces.size() == 2)
            return mt::trimBlanks(pieces[1]);
        return std::nullopt;
    }
    if (chars::canonicallyEqual(*label, panelTitle()) || mt::equalIgnoringCase(*label, owner))
        return std::nullopt;
    return label;
}

bool operator==(const Item& a, const Item& b)
{
    const auto optionalEqual = [](const std::optional<std::string>& x, const std::optional<std::string>& y) {
        return x.has_value() == y.has_value() && (!x || chars::canonicallyEqual(*x, *y));
    };
    return a.windowID == b.windowID && chars::canonicallyEqual(a.owner, b.owner) && optionalEqual(a.bundleID, b.bundleID)
        && optionalEqual(a.title, b.title) && a.frame == b.frame;
}

} // namespace quillmere::MenuBarLayout
