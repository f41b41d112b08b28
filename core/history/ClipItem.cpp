#include "core/history/ClipItem.h"

#include "core/history/HashCombine.h"

namespace quillmere {

std::vector<std::filesystem::path> ClipItem::fileURLs() const
{
    std::vector<std::filesystem::path> urls;
    if (kind != ClipKind::files)
        return urls;
    // "\r\n" is one character, so its line feed does not separate.
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool separator = i == text.size() || (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'));
        if (!separator)
            continue;
        if (i > start)
            urls.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    return urls;
}

std::optional<double> ClipItem::expiry() const
{
    if (!ttl)
        return std::nullopt;
    return used + *ttl;
}

} // namespace quillmere

std::size_t std::hash<quillmere::ClipItem>::operator()(const quillmere::ClipItem& item) const noexcept
{
    using quillmere::detail::hashCombine;
    std::size_t seed = 0;
    hashCombine(seed, item.id);
    hashCombine(seed, item.kind);
    hashCombine(seed, item.text);
    hashCombine(seed, item.richPath);
    hashCombine(seed, item.imagePath);
    hashCombine(seed, item.ocrText);
    hashCombine(seed, item.app);
    hashCombine(seed, item.created);
    hashCombine(seed, item.used);
    hashCombine(seed, item.pinned);
    hashCombine(seed, item.ttl);
    return seed;
}
