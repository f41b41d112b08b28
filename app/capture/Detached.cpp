#include "app/capture/Detached.h"

namespace quillmere {

QThreadPool& userInitiatedPool()
{
    static QThreadPool pool;
    return pool;
}

} // namespace quillmere
