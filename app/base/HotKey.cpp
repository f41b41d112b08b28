#include "app/base/HotKey.h"

#include "platform/desktop/HotKeyCenter.h"

#include <QCoreApplication>
#include <QTimer>

#include <limits>
#include <map>

namespace quillmere {

namespace {

// Shared by all hot keys of the process.
std::map<std::uint32_t, std::function<void()>>& actions()
{
    static std::map<std::uint32_t, std::function<void()>> table;
    return table;
}

bool handlerInstalled = false;
std::uint32_t nextID = 1;
std::uint32_t runningPressTime = 0;

void installHandler()
{
    if (handlerInstalled)
        return;
    handlerInstalled = true;
    // The action runs on a later turn of the event loop; a hot key released
    // in between simply does nothing.
    QObject::connect(&desktop::HotKeyCenter::shared(), &desktop::HotKeyCenter::pressed, qApp,
        [](quint32, quint32 id, quint32 time) {
            QTimer::singleShot(0, qApp, [id, time] {
                const auto found = actions().find(id);
                if (found != actions().end()) {
                    const auto action = found->second;
                    runningPressTime = time;
                    action();
                    runningPressTime = 0;
                }
            });
        });
}

} // namespace

std::unique_ptr<HotKey> HotKey::create(const Shortcut& shortcut, std::function<void()> action)
{
    installHandler();
    if (nextID == std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    const std::uint32_t id = nextID++;
    // A stored chord edited by hand may hold a key code no key has.
    if (shortcut.keyCode < 0 || shortcut.keyCode > 0xFFFF)
        return nullptr;
    if (!desktop::HotKeyCenter::shared().registerHotKey(shortcut.keyCode, shortcut.carbonModifiers(), signature, id))
        return nullptr;
    actions()[id] = std::move(action);
    return std::unique_ptr<HotKey>(new HotKey(id));
}

std::uint32_t HotKey::pressTime()
{
    return runningPressTime;
}

HotKey::~HotKey()
{
    desktop::HotKeyCenter::shared().unregisterHotKey(signature, id_);
    actions().erase(id_);
}

} // namespace quillmere
