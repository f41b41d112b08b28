#include "app/imaging/PictureMemory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <limits>

namespace quillmere {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

void release(void* memory)
{
    std::free(memory);
}

} // namespace

QImage newPicture(QSize size)
{
    if (size.isEmpty())
        return {};
    const auto bytesPerLine = static_cast<std::size_t>(size.width()) * 4;
    if (size.height() > 0 && bytesPerLine > std::numeric_limits<std::size_t>::max() / static_cast<std::size_t>(size.height()))
        return {};
    const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(size.height());
    if (bytes < 2 * kHugePage || bytesPerLine > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return QImage(size, QImage::Format_ARGB32_Premultiplied);
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, rounded);
    if (!memory)
        return {};
    ::madvise(memory, rounded, MADV_HUGEPAGE); // advice only: without it the picture is still fine
    QImage image(static_cast<uchar*>(memory), size.width(), size.height(), static_cast<qsizetype>(bytesPerLine),
                 QImage::Format_ARGB32_Premultiplied, release, memory);
    if (image.isNull())
        std::free(memory);
    return image;
}

} // namespace quillmere
