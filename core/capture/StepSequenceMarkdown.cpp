#include "core/capture/StepFileWriting.h"
#include "core/capture/StepSequence.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace quillmere {

namespace fs = std::filesystem;

namespace {

// Length of the line break starting at `at`, 0 when there is none:
// LF, VT, FF, CR, NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR (CR LF is two breaks
// with nothing between, which comes to the same once empty pieces are dropped).
std::size_t lineBreakAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned c = byte(at);
    if (c == '\n' || c == '\v' || c == '\f' || c == '\r')
        return 1;
    if (c == 0xC2 && byte(at + 1) == 0x85)
        return 2;
    if (c == 0xE2 && byte(at + 1) == 0x80 && (byte(at + 2) == 0xA8 || byte(at + 2) == 0xA9))
        return 3;
    return 0;
}

// One line of Markdown text: line breaks become single spaces and the
// characters Markdown would read as markup are escaped.
std::string markdownCaption(std::string_view caption) {
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < caption.size();) {
        if (const std::size_t length = lineBreakAt(caption, i)) {
            pieces.emplace_back();
            i += length;
        } else {
            pieces.back() += caption[i++];
        }
    }
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    constexpr std::string_view markup = "\\`*_{}[]()<>#!|~&";
    std::string result;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        if (p > 0)
            result += ' ';
        for (const char c : pieces[p]) {
            if (markup.find(c) != std::string_view::npos)
                result += '\\';
            result += c;
        }
    }
    return result;
}

fs::path createFreeFolder(const fs::path& parent) {
    const std::string base = "Quillmere Steps";
    for (int number = 1;; ++number) {
        const fs::path folder = parent / (number == 1 ? base : base + " " + std::to_string(number));
        if (stepfiles::createFolder(folder))
            return folder;
    }
}

std::string pictureName(int number, int width) {
    char name[32];
    std::snprintf(name, sizeof name, "%0*d.png", width, number);
    return name;
}

} // namespace

fs::path StepSequence::writeMarkdown(const fs::path& in) const {
    if (!ready())
        throw Failure(Failure::Kind::unfinished);
    const fs::path folder = createFreeFolder(in);
    try {
        const int width = std::max(3, int(std::to_string(steps_.size()).size()));
        std::string markdown;
        for (std::size_t i = 0; i < steps_.size(); ++i) {
            const Step& step = steps_[i];
            if (!step.png)
                throw Failure(Failure::Kind::unfinished);
            const std::string number = std::to_string(i + 1);
            const std::string name = pictureName(int(i + 1), width);
            stepfiles::writeNewFile(folder / name, *step.png);
            markdown += "## " + number + ". " + markdownCaption(step.caption) + "\n\n";
            markdown += "![" + number + "](" + name + ")\n\n";
        }
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(markdown.data());
        stepfiles::writeFileAtomically(folder / "steps.md", {bytes, markdown.size()});
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(folder, ignored); // leave no half-written export behind
        throw;
    }
    return folder;
}

} // namespace quillmere
