#pragma once

#include <string>
#include <string_view>
#include <vector>

// The system log (syslog, read with journalctl): one line per message,
// tagged with its subsystem and category. The core and the MCP server never log.
namespace quillmere::logging {

enum class Level { debug, info, error, fault };

struct Entry {
    Level level;
    std::string subsystem;
    std::string category;
    std::string message;
};

class Logger {
public:
    constexpr Logger(std::string_view subsystem, std::string_view category)
        : subsystem_(subsystem), category_(category)
    {
    }

    void debug(std::string_view message) const { write(Level::debug, message); }
    void info(std::string_view message) const { write(Level::info, message); }
    void error(std::string_view message) const { write(Level::error, message); }
    void fault(std::string_view message) const { write(Level::fault, message); }
    void write(Level level, std::string_view message) const;

    std::string_view subsystem() const { return subsystem_; }
    std::string_view category() const { return category_; }

private:
    std::string_view subsystem_;
    std::string_view category_;
};

// The app's logger: subsystem "app.quillmere", category "app".
const Logger& app();

// Opens the system log under the ident "Quillmere"; with alsoStandardError
// every line is copied to standard error too. Without a call the first
// message opens it without the copy.
void open(bool alsoStandardError);

// Collects every message of this process while it lives (tests), beside the
// system log. One at a time; messages from any thread.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Entry> entries() const;
    // True when some message contains the text.
    bool contains(std::string_view text) const;
};

} // namespace quillmere::logging
