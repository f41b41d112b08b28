#include "platform/foundation/Log.h"

#include <mutex>
#include <syslog.h>
#include <vector>

namespace quillmere::logging {

namespace {

// Guards the open state and the test capture; messages come from any thread.
std::mutex& state()
{
    static std::mutex mutex;
    return mutex;
}

bool opened = false;
std::vector<Entry>* captured = nullptr;

int priority(Level level)
{
    switch (level) {
    case Level::debug: return LOG_DEBUG;
    case Level::info: return LOG_INFO;
    case Level::error: return LOG_ERR;
    case Level::fault: return LOG_CRIT;
    }
    return LOG_NOTICE;
}

void openLocked(bool alsoStandardError)
{
    // The ident must outlive every later call.
    static const char ident[] = "Quillmere";
    ::openlog(ident, LOG_PID | LOG_NDELAY | (alsoStandardError ? LOG_PERROR : 0), LOG_USER);
    opened = true;
}

} // namespace

void open(bool alsoStandardError)
{
    const std::lock_guard lock(state());
    if (opened)
        ::closelog();
    openLocked(alsoStandardError);
}

void Logger::write(Level level, std::string_view message) const
{
    const std::lock_guard lock(state());
    if (!opened)
        openLocked(false);
    if (captured)
        captured->push_back(Entry{level, std::string(subsystem_), std::string(category_), std::string(message)});
    ::syslog(priority(level), "[%.*s:%.*s] %.*s", static_cast<int>(subsystem_.size()), subsystem_.data(),
             static_cast<int>(category_.size()), category_.data(), static_cast<int>(message.size()), message.data());
}

const Logger& app()
{
    static constexpr Logger logger("app.quillmere", "app");
    return logger;
}

Capture::Capture()
{
    const std::lock_guard lock(state());
    captured = new std::vector<Entry>();
}

Capture::~Capture()
{
    const std::lock_guard lock(state());
    delete captured;
    captured = nullptr;
}

std::vector<Entry> Capture::entries() const
{
    const std::lock_guard lock(state());
    return captured ? *captured : std::vector<Entry>{};
}

bool Capture::contains(std::string_view text) const
{
    for (const Entry& entry : entries()) {
        if (entry.message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace quillmere::logging
