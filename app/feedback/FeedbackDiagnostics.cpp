#include "app/feedback/Feedback.h"

#include "app/base/AppLanguage.h"
#include "app/base/L.h"
#include "app/base/Localization.h"

#include <QGuiApplication>

#include <sys/utsname.h>

#include <charconv>
#include <fstream>
#include <iterator>

namespace quillmere {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The first line of a small text file, without its line break; nothing when
// the file cannot be read or holds nothing before a zero byte.
std::optional<std::string> firstLine(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string text;
    text.resize(4096);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    text = text.substr(0, text.find_first_of(std::string_view("\0\n\r", 3)));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    if (text.empty())
        return std::nullopt;
    return text;
}

} // namespace

std::int64_t feedbackBuildNumber(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::all_of(text.begin(), text.end(), isDigit))
        return 0;
    // Parsed with its sign so that the most negative number fits too.
    std::string signedText = (negative ? "-" : "") + std::string(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(signedText.data(), signedText.data() + signedText.size(), value);
    if (error != std::errc() || end != signedText.data() + signedText.size())
        return 0;
    return value;
}

std::string feedbackSystemVersion(std::string_view release)
{
    std::string numbers[3] = {"0", "0", "0"};
    std::size_t at = 0;
    for (auto& number : numbers) {
        std::size_t end = at;
        while (end < release.size() && isDigit(release[end]))
            ++end;
        if (end == at)
            break;
        std::uint64_t value = 0;
        // Written back in plain decimal, so "06" reads as 6.
        if (std::from_chars(release.data() + at, release.data() + end, value).ec == std::errc())
            number = std::to_string(value);
        if (end >= release.size() || release[end] != '.')
            break;
        at = end + 1;
    }
    return numbers[0] + "." + numbers[1] + "." + numbers[2];
}

std::string feedbackModel(const std::filesystem::path& root)
{
    if (auto name = firstLine(root / "sys/devices/virtual/dmi/id/product_name"))
        return *name;
    if (auto model = firstLine(root / "proc/device-tree/model"))
        return *model;
    return "unknown";
}

Feedback::Diagnostics Feedback::Diagnostics::current()
{
    return read(Bundle::main(), std::string(AppLanguage::showing().rawValue()), "/");
}

Feedback::Diagnostics Feedback::Diagnostics::read(const Bundle& bundle, std::string language,
                                                  const std::filesystem::path& root)
{
    Diagnostics details;
    details.appVersion = bundle.infoString("CFBundleShortVersionString").value_or("");
    details.build = feedbackBuildNumber(bundle.infoString("CFBundleVersion").value_or(""));
    utsname system{};
    details.macosVersion = feedbackSystemVersion(::uname(&system) == 0 ? system.release : "");
    details.model = feedbackModel(root);
    details.screenCount = static_cast<std::int64_t>(QGuiApplication::screens().size());
    details.language = std::move(language);
    return details;
}

std::string Feedback::Diagnostics::summary() const
{
    return summary(Localization::shared());
}

std::string Feedback::Diagnostics::summary(Localization& localization) const
{
    static constexpr std::string_view dot = " \u00B7 ";
    std::string text = "Quillmere " + appVersion + " (" + std::to_string(build) + ")";
    text += dot;
    text += "Linux " + macosVersion + "\n" + model;
    text += dot;
    text += localizedString(localization, "Displays", {}).toStdString() + ": " + std::to_string(screenCount);
    text += dot;
    text += localizedString(localization, "Language", {}).toStdString() + ": " + language;
    return text;
}

} // namespace quillmere
