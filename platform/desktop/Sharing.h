#pragma once

#include <QUrl>

#include <vector>

// Handing a file to another program, the way this desktop offers it: the
// user picks the program that opens it, or a new mail carries it. The
// simulated desktop records each request instead.
namespace quillmere::desktop::sharing {

enum class Service { openWith, email };

struct Request {
    Service service;
    QUrl file;
    friend bool operator==(const Request&, const Request&) = default;
};

// Asynchronous; a desktop without the portal falls back to the xdg tools.
void share(Service service, const QUrl& file);

// What the simulated desktop was asked, oldest first.
std::vector<Request>& simRequests();

} // namespace quillmere::desktop::sharing
