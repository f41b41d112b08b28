#include "platform/desktop/live/LiveSound.h"

#include <QApplication>
#include <QThreadPool>

#include <canberra.h>

#include <memory>

namespace quillmere::desktop::live {

namespace {

struct ContextDeleter {
    void operator()(ca_context* context) const noexcept { ca_context_destroy(context); }
};

// One context, made and used on the player's one thread only.
ca_context* context()
{
    static const std::unique_ptr<ca_context, ContextDeleter> made = []() -> std::unique_ptr<ca_context, ContextDeleter> {
        ca_context* created = nullptr;
        if (ca_context_create(&created) != CA_SUCCESS)
            return nullptr;
        ca_context_change_props(created, CA_PROP_APPLICATION_NAME, "Quillmere", CA_PROP_APPLICATION_ID,
            "app.quillmere.Quillmere", CA_PROP_CANBERRA_XDG_THEME_NAME, "freedesktop", nullptr);
        return std::unique_ptr<ca_context, ContextDeleter>(created);
    }();
    return made.get();
}

QThreadPool& player()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        made->setExpiryTimeout(-1); // keeps the context's thread
        return made;
    }();
    return *pool;
}

bool play(const std::vector<std::string>& eventIds)
{
    ca_context* sounds = context();
    if (!sounds)
        return false;
    for (const std::string& id : eventIds) {
        const int result = ca_context_play(sounds, 0, CA_PROP_EVENT_ID, id.c_str(), CA_PROP_CANBERRA_CACHE_CONTROL,
            "permanent", nullptr);
        if (result == CA_SUCCESS)
            return true;
        if (result != CA_ERROR_NOTFOUND)
            return false; // no sound server or device: the next name would fail alike
    }
    return false;
}

} // namespace

void playThemeSound(std::vector<std::string> eventIds)
{
    player().start([eventIds = std::move(eventIds)] {
        if (!play(eventIds))
            QMetaObject::invokeMethod(qApp, [] { QApplication::beep(); }, Qt::QueuedConnection);
    });
}

} // namespace quillmere::desktop::live
