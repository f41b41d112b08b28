#include "core/history/SmartAction.h"

#include "core/history/ClipItem.h"
#include "core/history/ClipLook.h"
#include "core/history/ColorFormats.h"
#include "core/support/CharacterClass.h"
#include "core/support/DataDetector.h"
#include "core/support/TextCase.h"
#include "core/support/Url.h"
#include "core/support/Graphemes.h"

#include <algorithm>

namespace quillmere {

namespace {

constexpr std::size_t kMaxDetectedCharacters = 500;
constexpr std::size_t kMaxDetectedActions = 4;
constexpr std::size_t kMaxPictureCodes = 3;

bool isWebAddress(std::string_view text)
{
    const auto parsed = url::parse(text);
    if (!parsed || !parsed->scheme)
        return false;
    const auto scheme = text::lowercased(*parsed->scheme);
    return scheme == "http" || scheme == "https";
}

void appendOnce(std::vector<SmartAction>& actions, SmartAction action)
{
    if (std::find(actions.begin(), actions.end(), action) == actions.end())
        actions.push_back(std::move(action));
}

std::string onOneLine(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += ", ";
        else
            out += c;
    }
    return out;
}

std::vector<SmartAction> pictureActions(const ClipItem& item)
{
    std::vector<SmartAction> out;
    const auto payloads = SmartAction::codes(item);
    for (std::size_t i = 0; i < payloads.size() && i < kMaxPictureCodes; ++i) {
        if (isWebAddress(payloads[i]))
            out.push_back({SmartAction::OpenLink{payloads[i]}});
        out.push_back({SmartAction::CopyCode{payloads[i]}});
    }
    return out;
}

} // namespace

std::vector<SmartAction> SmartAction::actions(const ClipItem& item)
{
    const auto look = ClipLook::of(item);
    if (std::holds_alternative<ClipLook::Link>(look.value)) {
        const auto trimmed = charset::trimWhitespaceAndNewlines(item.text);
        if (!url::parse(trimmed))
            return {};
        return {{OpenLink{std::string(trimmed)}}};
    }
    if (const auto* rgba = std::get_if<ClipLook::RGBA>(&look.value)) {
        std::vector<SmartAction> out;
        for (auto& format : ColorFormats::all(*rgba))
            out.push_back({CopyColor{std::move(format.title), std::move(format.value)}});
        return out;
    }
    if (const auto* email = std::get_if<ClipLook::Email>(&look.value))
        return {{Email{email->address}}};
    if (std::holds_alternative<ClipLook::Text>(look.value) || std::holds_alternative<ClipLook::Code>(look.value))
        return detected(item.text);
    if (std::holds_alternative<ClipLook::Image>(look.value))
        return pictureActions(item);
    return {};
}

std::vector<std::string> SmartAction::codes(const ClipItem& item)
{
    std::vector<std::string> out;
    const std::string_view text = item.ocrText ? std::string_view(*item.ocrText) : std::string_view();
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        const auto line = text.substr(start, end - start);
        if (line.starts_with(codePrefix))
            out.emplace_back(line.substr(codePrefix.size()));
        start = end + 1;
    }
    return out;
}

std::vector<SmartAction> SmartAction::detected(std::string_view text)
{
    if (utf8::exceedsGraphemes(text, kMaxDetectedCharacters))
        return {};
    std::vector<SmartAction> out;
    for (const auto& match : detect::matches(text)) {
        switch (match.kind) {
        case detect::Kind::phoneNumber: appendOnce(out, {Call{match.value}}); break;
        case detect::Kind::link:
            // Compared as written: mail links and other schemes are not offered.
            if (match.value.starts_with("http://") || match.value.starts_with("https://"))
                appendOnce(out, {OpenLink{match.value}});
            break;
        case detect::Kind::address: appendOnce(out, {ShowOnMap{onOneLine(match.value)}}); break;
        case detect::Kind::date: break; // not looked for here
        }
    }
    if (out.size() > kMaxDetectedActions)
        out.resize(kMaxDetectedActions);
    return out;
}

} // namespace quillmere
