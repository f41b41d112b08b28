// quillmere-mcp: the MCP server AI clients start over standard input and output.
#include "mcp/Launch.h"
#include "mcp/Server.h"
#include "platform/foundation/Paths.h"

#include <csignal>
#include <cerrno>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// One reply, one write: the line leaves before the next request is read.
bool writeLine(const std::string& reply)
{
    const std::string line = reply + "\n";
    std::size_t written = 0;
    while (written < line.size()) {
        const auto n = ::write(STDOUT_FILENO, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

int main()
{
    // A client that goes away ends the loop instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    const auto executable = quillmere::paths::executable();
    if (!executable)
        return 1;
    auto launch = quillmere::mcp::prepareLaunch(*executable);
    if (!launch)
        return 1;

    quillmere::mcp::Server server(launch->dataFolder, launch->appID, launch->preferences, launch->localize);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (const auto reply = server.respond(line); reply && !writeLine(*reply))
            break;
    }
    return 0;
}
