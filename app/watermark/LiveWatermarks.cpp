#include "app/watermark/LiveWatermarks.h"

#include <algorithm>
#include <vector>

namespace quillmere::LiveWatermarks {

namespace {

std::vector<const std::optional<Watermark>*>& shownWatermarks()
{
    static std::vector<const std::optional<Watermark>*> live;
    return live;
}

} // namespace

void add(const std::optional<Watermark>& shown)
{
    shownWatermarks().push_back(&shown);
}

void remove(const std::optional<Watermark>& shown)
{
    std::erase(shownWatermarks(), &shown);
}

std::set<std::string> logos()
{
    std::set<std::string> names;
    for (const std::optional<Watermark>* shown : shownWatermarks()) {
        if (*shown && (*shown)->logo)
            names.insert(*(*shown)->logo);
    }
    return names;
}

} // namespace quillmere::LiveWatermarks
