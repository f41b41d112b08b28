#pragma once

#include "platform/desktop/Geometry.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The plain parts of the product pictures: which languages, which
// pictures, which pages and where the staged windows stand. No windows here.
namespace quillmere::SelfTest::ShotsPlan {

struct Language {
    // The folder of its pages and of its pictures.
    const char* folder;
    // The interface language's code.
    const char* code;
    // What picture 07 selects on the pin.
    const char* caption;
};

inline constexpr std::array<Language, 4> languages{{
    {"en-US", "en", "Make room for what matters."},
    {"zh-Hans", "zh-Hans", "为重要的事留出位置。"},
    {"ja", "ja", "大切なことのために場所をあける。"},
    {"de-DE", "de", "Platz für das, was zählt."},
}};

// The two-digit numbers "--only" lets through; none makes every picture.
// The first "--only" counts; its list is split at commas, empty parts
// dropped, nothing trimmed. A last "--only" has no list and is no filter.
std::optional<std::set<std::string>> pictureFilter(const QStringList& arguments);
bool wanted(const std::optional<std::set<std::string>>& filter, const std::string& number);

// The pages a language's pictures are staged on, in reading order.
inline constexpr std::array<const char*, 5> pageNames{"dashboard", "doc", "long", "work", "notes"};
// Pages larger than this many pixels are not decoded.
inline constexpr qint64 pagePixelBudget = 40'000'000;

struct Pages {
    QImage dashboard;
    QImage doc;
    QImage longPage;
    QImage work;
    QImage notes;
};
// The five pages of one folder; none at the first that cannot be read,
// is not a picture or is larger than the budget.
std::optional<Pages> readPages(const std::filesystem::path& folder, qint64 budget = pagePixelBudget);

// The tops of the scrolled views of a long page: 0, step, 2 × step, … while
// a whole view fits; empty when not even the first does.
std::vector<int> scrollOffsets(int pageHeight, int viewHeight, int step = 360);

// One of the app's windows as the own area sees it (global points, y up).
struct OwnWindow {
    desktop::Rect frame;
    bool visible = true;
    bool statusBar = false;
};
// The part of the screen around the app's visible windows on it, grown by
// 40 points each side, cut to the screen and rounded outwards; the visible
// frame when there is none. Status items and windows about as tall as the
// screen are left out.
desktop::Rect ownArea(const std::vector<OwnWindow>& windows, const desktop::Rect& screenFrame,
                      const desktop::Rect& visibleFrame);

} // namespace quillmere::SelfTest::ShotsPlan
