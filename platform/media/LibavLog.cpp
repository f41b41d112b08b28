#include "platform/media/LibavLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <mutex>

namespace quillmere::media {

void quietLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

} // namespace quillmere::media
