#include "app/monitor/KernelFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace quillmere::kernelfiles {

namespace {
constexpr std::size_t limit = 4u << 20;
}

std::optional<std::string> read(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // Kernel files report no size: read until the end.
    std::string text;
    char buffer[4096];
    bool failed = false;
    while (text.size() < limit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failed = true;
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    return text;
}

std::optional<std::string> firstLine(const std::filesystem::path& path)
{
    auto text = read(path);
    if (!text)
        return std::nullopt;
    text->erase(std::min(text->find('\n'), text->size()));
    while (!text->empty() && (text->back() == ' ' || text->back() == '\t' || text->back() == '\r'))
        text->pop_back();
    return text;
}

std::optional<std::uint64_t> number(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> numberIn(const std::filesystem::path& path)
{
    const auto line = firstLine(path);
    return line ? number(*line) : std::nullopt;
}

std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (at < text.size()) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string_view::npos)
            break;
        const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
        found.push_back(text.substr(at, end - at));
        at = end;
    }
    return found;
}

} // namespace quillmere::kernelfiles
