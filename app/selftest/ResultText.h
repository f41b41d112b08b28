#pragma once

#include <cmath>
#include <string>
#include <vector>

// How values are written inside check names.
namespace quillmere::SelfTest {

// ["a", "b"]: each entry in double quotes, ", " between them.
inline std::string quotedList(const std::vector<std::string>& entries)
{
    std::string text = "[";
    for (std::size_t index = 0; index < entries.size(); ++index)
        text += (index ? ", \"" : "\"") + entries[index] + "\"";
    return text + "]";
}

// The whole part, the fraction cut off.
inline std::string whole(double value)
{
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

} // namespace quillmere::SelfTest
