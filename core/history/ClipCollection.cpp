#include "core/history/ClipCollection.h"

#include "core/history/HashCombine.h"

std::size_t std::hash<quillmere::ClipCollection>::operator()(const quillmere::ClipCollection& collection) const noexcept
{
    using quillmere::detail::hashCombine;
    std::size_t seed = 0;
    hashCombine(seed, collection.id);
    hashCombine(seed, collection.name);
    hashCombine(seed, collection.symbol);
    hashCombine(seed, collection.count);
    return seed;
}
