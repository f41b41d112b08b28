#include "core/capture/DocumentColor.h"

#include "core/support/FileError.h"
#include "core/support/JsonRead.h"

#include <cmath>

namespace quillmere {

nlohmann::ordered_json DocumentColor::toJson() const
{
    for (const double c : {red, green, blue, alpha}) {
        if (!std::isfinite(c))
            throw FileError(FileError::Code::writeUnknown);
    }
    return nlohmann::ordered_json::array({red, green, blue, alpha});
}

DocumentColor DocumentColor::fromJson(const nlohmann::json& value)
{
    if (!value.is_array())
        json::throwMismatch("color", "an array of numbers");
    for (const auto& component : value) {
        if (!component.is_number())
            json::throwMismatch("color", "an array of numbers");
    }
    if (value.size() != 4)
        throw FileError(FileError::Code::readCorruptFile);
    double c[4];
    for (std::size_t i = 0; i < 4; ++i) {
        c[i] = value[i].get<double>();
        if (!(c[i] >= 0 && c[i] <= 1))
            throw FileError(FileError::Code::readCorruptFile);
    }
    return {c[0], c[1], c[2], c[3]};
}

} // namespace quillmere
