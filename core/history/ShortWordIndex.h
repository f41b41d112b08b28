#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillmere {

// Which clips' search bodies hold each character and each pair of
// neighbouring characters, for search words too short for the trigram
// index. Only the clips of rare keys are kept: a key held by more than
// `commonAt` clips is only known to be common. ASCII letters count in
// either case, as in LIKE.
//
// A superset: a clip listed may have been deleted, or changed since, and a
// search checks each one; but every clip that holds a key is listed (or
// the key is common) as long as each body the history gained was added.
class ShortWordIndex {
public:
    // Code points; words of fewer than three fall through the trigrams.
    static constexpr std::size_t maxWordLength = 2;

    enum class Extent { nowhere, few, many };
    struct Found {
        Extent extent = Extent::nowhere;
        // With `few`: the clips, in no order.
        const std::vector<std::int64_t>* clips = nullptr;
    };

    explicit ShortWordIndex(std::size_t commonAt);
    ~ShortWordIndex();
    ShortWordIndex(ShortWordIndex&&) noexcept;
    ShortWordIndex& operator=(ShortWordIndex&&) noexcept;

    // One or two code points, valid UTF-8.
    static bool isShort(std::string_view word);

    // The keys of a clip's body. A clip added again is listed once.
    void add(std::int64_t clip, std::string_view body);
    Found find(std::string_view word) const;

    std::size_t commonAt() const { return commonAt_; }

private:
    struct Entry {
        std::int64_t lastClip = -1;
        std::size_t count = 0;
        std::vector<std::int64_t> clips;
    };
    Entry& entry(std::uint64_t key);
    const Entry* lookup(std::uint64_t key) const;
    void note(Entry& entry, std::int64_t clip);

    std::size_t commonAt_;
    // ASCII keys in tables, the rest hashed: bodies are mostly ASCII.
    std::vector<Entry> asciiSingles_;
    std::vector<Entry> asciiPairs_;
    std::unordered_map<std::uint64_t, Entry> others_;
    // Clips come in rising order while the index is built; one at or below
    // the largest seen may be listed already and is looked for first.
    std::int64_t largestClip_ = -1;
    bool revisiting_ = false;
};

} // namespace quillmere
