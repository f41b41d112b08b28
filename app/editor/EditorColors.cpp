#include "app/editor/EditorColors.h"

#include "app/base/L.h"
#include "app/editor/AnnotationModel.h"

#include <array>

namespace quillmere {

QColor qColor(const DocumentColor& color)
{
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha));
}

QString colorName(const DocumentColor& color)
{
    static constexpr std::array<const char*, 7> names{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Black"};
    const auto& palette = AnnotationModel::palette();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (palette[i] == color)
            return L(names[i]);
    }
    return L("White");
}

QString sizeTitle(StrokeSize size)
{
    std::string word(StrokeSizes::rawValue(size));
    if (!word.empty())
        word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
    return L(word);
}

} // namespace quillmere
