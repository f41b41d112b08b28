#pragma once

#include <cstddef>

namespace quillmere::propertylist {

// Arrays and dictionaries inside one another; deeper files are damaged.
inline constexpr std::size_t maxNesting = 512;
// Values a file may stand for once shared objects are counted at every use.
inline constexpr std::size_t maxValues = std::size_t{1} << 20;
// Bytes of texts and data a file may stand for, shared ones at every use.
inline constexpr std::size_t maxValueBytes = std::size_t{128} << 20;
// A defaults domain holds pictures such as logos, so it may be large.
inline constexpr std::size_t maxDomainFileBytes = std::size_t{64} << 20;

} // namespace quillmere::propertylist
