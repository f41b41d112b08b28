#pragma once

#include "platform/foundation/StringFormat.h"

#include <QString>

#include <initializer_list>
#include <string>
#include <string_view>

namespace quillmere {

class Localization;

// One argument of L: a text or a number.
class LocalizedArgument {
public:
    LocalizedArgument(const QString& text) : value_(text.toStdString()) {}
    LocalizedArgument(const char* text) : value_(std::string(text ? text : "")) {}
    LocalizedArgument(const std::string& text) : value_(text) {}
    LocalizedArgument(std::string_view text) : value_(std::string(text)) {}
    LocalizedArgument(int number) : value_(std::int64_t{number}) {}
    LocalizedArgument(long number) : value_(std::int64_t{number}) {}
    LocalizedArgument(long long number) : value_(std::int64_t{number}) {}
    LocalizedArgument(unsigned number) : value_(std::int64_t{number}) {}
    LocalizedArgument(unsigned long number) : value_(static_cast<std::int64_t>(number)) {}
    LocalizedArgument(unsigned long long number) : value_(static_cast<std::int64_t>(number)) {}
    LocalizedArgument(double number) : value_(number) {}

    const FormatArgument& value() const { return value_; }

private:
    FormatArgument value_;
};

// The text for an English key in the current language, always formatted
// printf-style with that language's locale ("%%" is a percent sign).
QString localizedString(std::string_view key, std::initializer_list<LocalizedArgument> arguments);
QString localizedString(Localization& localization, std::string_view key, std::initializer_list<LocalizedArgument> arguments);

// L("Copied %@", name), L("%.2f", 1.5), L(key) for a text without arguments.
template <class... Arguments>
QString L(const char* key, const Arguments&... arguments)
{
    return localizedString(key, {LocalizedArgument(arguments)...});
}

template <class... Arguments>
QString L(const std::string& key, const Arguments&... arguments)
{
    return localizedString(key, {LocalizedArgument(arguments)...});
}

template <class... Arguments>
QString L(const QString& key, const Arguments&... arguments)
{
    return localizedString(key.toStdString(), {LocalizedArgument(arguments)...});
}

} // namespace quillmere
