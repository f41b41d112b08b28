#pragma once

#include "core/capture/ScreenshotLine.h"

#include <QImage>
#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The words of a picture with their boxes, for selecting and copying text
// straight off a pinned picture. Boxes in picture pixels, origin top-left.
struct LiveText {
    struct Word {
        std::string text;
        PixelRect box;
        int line = 0;
    };

    // A link, a mail address, a phone number, a postal address or a date
    // found in the words: a click opens the first two and copies the rest.
    struct Data {
        enum class Kind { link, mail, phoneNumber, address, date };
        Kind kind = Kind::link;
        // The address to open ("mailto:" and the address for mail), else the
        // text to copy.
        std::string value;
        std::vector<std::size_t> words;
        bool opens() const { return kind == Kind::link || kind == Kind::mail; }
        bool operator==(const Data&) const = default;
    };

    std::vector<Word> words;
    std::vector<std::string> lines;
    std::vector<Data> data;

    // Recognises the picture with these recognition languages ("jpn+eng";
    // empty for the usual ones); none when recognition cannot run. Blocks:
    // call it away from the interface thread.
    static std::optional<LiveText> analyse(const QImage& picture, const std::string& languages = {});
    // The recognition languages for an interface language: its own and
    // English; empty (the usual ones) when it has no model of its own.
    static std::string languagesFor(std::string_view interfaceLanguage);

    // Finds the data in the words (analysing does it).
    void findData();
    // The data a word is part of, or none.
    std::optional<std::size_t> dataOf(std::size_t word) const;

    // The lines joined by line feeds.
    std::string transcript() const;
    // The word under a picture point, or none.
    std::optional<std::size_t> wordAt(double x, double y) const;
    // The words from one to another, in reading order, both included.
    std::vector<std::size_t> span(std::size_t from, std::size_t to) const;
    // Those words as text: spaces within a line, line feeds between lines.
    std::string text(const std::vector<std::size_t>& chosen) const;
    // The words that hold the phrase (case-sensitive; spaces the reader put
    // between ideographs do not count); every word when it is not there.
    std::vector<std::size_t> find(std::string_view phrase) const;
};

} // namespace quillmere
