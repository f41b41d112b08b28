#pragma once

// What the application's history benchmarks share: random words, a private
// settings domain and a history of many text clips.
#include "app/shell/Localization.h"
#include "app/shell/Preferences.h"
#include "core/history/ClipStore.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace quillmere::bench {

inline std::string randomWords(std::mt19937_64& random, std::size_t length)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz      ";
    std::string out(length, ' ');
    for (char& c : out)
        c = letters[random() % (sizeof(letters) - 1)];
    return out;
}

// A temporary folder with its own settings domain and preferences.
struct BenchSettings {
    std::filesystem::path folder;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<Preferences> preferences;

    explicit BenchSettings(std::string pattern)
    {
        pattern += "-XXXXXX";
        folder = ::mkdtemp(pattern.data());
        defaults = std::make_unique<UserDefaults>("app.quillmere.Quillmere", folder / "defaults");
        localization = std::make_unique<Localization>(*defaults, *Bundle::open(QUILLMERE_BUNDLE_DIR));
        preferences = std::make_unique<Preferences>(*defaults, *localization);
    }

    ~BenchSettings()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// A history of `count` text clips of 10 to 2,000 characters from one
// application, each used a second after the one before.
inline std::unique_ptr<ClipStore> filledHistory(const std::filesystem::path& folder, int count,
                                                std::mt19937_64& random, const std::string& app)
{
    auto store = std::make_unique<ClipStore>(folder);
    std::uniform_int_distribution<std::size_t> length(10, 2000);
    double now = 1'700'000'000;
    for (int i = 0; i < count; ++i) {
        const std::string clip = randomWords(random, length(random)) + " #" + std::to_string(i);
        store->add(ClipKind::text, clip, std::nullopt, std::nullopt, ClipStore::hash(ClipKind::text, clip), app,
                   std::nullopt, now += 1);
    }
    return store;
}

} // namespace quillmere::bench
