#include "platform/desktop/FrameStream.h"

#include "platform/desktop/Backend.h"
#include "platform/desktop/live/LiveFrameStream.h"
#include "platform/desktop/sim/SimFrameStream.h"

namespace quillmere::desktop {

std::unique_ptr<FrameStream> openStream(const StreamTarget& target, const StreamSettings& settings)
{
    if (backend() == Backend::sim)
        return std::make_unique<SimFrameStream>(target, settings);
    return std::make_unique<LiveFrameStream>(target, settings);
}

FramePool::FramePool(QSize size, int depth)
{
    for (int i = 0; i < std::max(1, depth); ++i) {
        buffers_.emplace_back(size, QImage::Format_RGB32);
        buffers_.back().fill(Qt::black);
    }
}

QImage* FramePool::take()
{
    for (QImage& buffer : buffers_)
        if (buffer.isDetached())
            return &buffer;
    return nullptr;
}

} // namespace quillmere::desktop
