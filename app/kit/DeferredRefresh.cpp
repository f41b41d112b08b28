#include "app/kit/DeferredRefresh.h"

namespace quillmere {

DeferredRefresh::DeferredRefresh(QObject* owner, std::function<void()> refresh)
    : QObject(owner)
    , refresh_(std::move(refresh))
{
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { refresh_(); });
}

void DeferredRefresh::request()
{
    timer_.start();
}

} // namespace quillmere
