#include "app/main/CodeReaderWarmUp.h"

#include "platform/media/CodeReader.h"

#include <QThreadPool>

namespace quillmere {

CodeReaderWarmUp::CodeReaderWarmUp(Timers& timers, Work work)
    : timers_(timers), work_(work ? std::move(work) : Work([] { CodeReader::warmUp(); }))
{
}

CodeReaderWarmUp::~CodeReaderWarmUp() = default;

void CodeReaderWarmUp::schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    wait_ = timers_.after(delay, [work = work_] {
        // A low priority in the pool: the warm-up never stands before the user's own work.
        QThreadPool::globalInstance()->start(work, -1);
    });
}

} // namespace quillmere
