#include "app/base/L.h"

#include "app/base/Localization.h"

#include <vector>

namespace quillmere {

QString localizedString(Localization& localization, std::string_view key, std::initializer_list<LocalizedArgument> arguments)
{
    std::vector<FormatArgument> values;
    values.reserve(arguments.size());
    for (const auto& argument : arguments)
        values.push_back(argument.value());
    return QString::fromStdString(localization.localize(key, values));
}

QString localizedString(std::string_view key, std::initializer_list<LocalizedArgument> arguments)
{
    return localizedString(Localization::shared(), key, arguments);
}

} // namespace quillmere
