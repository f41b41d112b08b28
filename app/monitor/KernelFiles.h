#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the kernel's small text files (/proc, /sys): whole files, words
// and unsigned numbers, each absent when it does not read as expected.
namespace quillmere::kernelfiles {

// The whole file, up to 4 MiB; nothing when it cannot be opened or read.
std::optional<std::string> read(const std::filesystem::path& path);
// The file's first line without its line break and trailing blanks.
std::optional<std::string> firstLine(const std::filesystem::path& path);

// A whole unsigned decimal number within 64 bits.
std::optional<std::uint64_t> number(std::string_view text);
// The file's first line as a number.
std::optional<std::uint64_t> numberIn(const std::filesystem::path& path);

// The words of a text, split at spaces and tabs.
std::vector<std::string_view> words(std::string_view text);

} // namespace quillmere::kernelfiles
