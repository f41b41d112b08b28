#pragma once

// What the history benchmarks share: random words and a history of many
// text clips.
#include "core/history/ClipStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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

// Runs the event loop until the store searches with its index of short
// words, made in the background when a history view first shows.
inline void waitForShortWords(ClipStore& store)
{
    QElapsedTimer clock;
    clock.start();
    while (!store.hasShortWords() && clock.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace quillmere::bench
