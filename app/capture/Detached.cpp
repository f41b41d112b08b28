#include "app/capture/Detached.h"

namespace quillmere {

namespace {

// Jobs still running as the application object goes would reach for it and
// for libraries' statics once those are gone: they end first.
void waitForJobs()
{
    userInitiatedPool().waitForDone();
    backgroundPool().waitForDone();
}

void waitWithTheApplication()
{
    qAddPostRoutine(waitForJobs);
}
Q_COREAPP_STARTUP_FUNCTION(waitWithTheApplication)

} // namespace

QThreadPool& userInitiatedPool()
{
    static QThreadPool pool;
    return pool;
}

QThreadPool& backgroundPool()
{
    struct LowPriorityPool : QThreadPool {
        LowPriorityPool() { setThreadPriority(QThread::LowPriority); }
    };
    static LowPriorityPool pool;
    return pool;
}

} // namespace quillmere
