#include "app/watermark/LiveWatermarks.h"

#include "app/editor/AnnotationModel.h"

#include <algorithm>
#include <vector>

namespace quillmere::LiveWatermarks {

namespace {

std::vector<const AnnotationModel*>& models()
{
    static std::vector<const AnnotationModel*> live;
    return live;
}

} // namespace

void add(const AnnotationModel& model)
{
    models().push_back(&model);
}

void remove(const AnnotationModel& model)
{
    std::erase(models(), &model);
}

std::set<std::string> logos()
{
    std::set<std::string> names;
    for (const AnnotationModel* model : models()) {
        if (const auto& watermark = model->watermark(); watermark && watermark->logo)
            names.insert(*watermark->logo);
    }
    return names;
}

} // namespace quillmere::LiveWatermarks
