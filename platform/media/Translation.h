#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

// On-device translation between two languages, in batches. Debian ships no
// offline engine for the pairs the app asks for, so the live system offers
// none; the simulated desktop's service is scripted by tests. Main thread only.
class Translation {
public:
    // Whether a language pair can be used now, after a download, or never.
    enum class Status { installed, supported, unsupported };

    struct Request {
        std::string sourceText;
        std::string clientIdentifier;
    };
    struct Response {
        std::string clientIdentifier;
        std::string targetText;
    };
    // None when the batch failed.
    using Responses = std::optional<std::vector<Response>>;

    // One source and target pair. Destroying it cancels: a batch still
    // running then never answers.
    class Session {
    public:
        virtual ~Session() = default;
        // Answers later, from the event loop.
        virtual void translations(std::vector<Request> requests, std::function<void(Responses)> done) = 0;
    };

    virtual ~Translation() = default;

    // The simulated service under the offscreen platform, else the live one.
    static Translation& shared();
    // The service of a system without translation, as the live one is here.
    static Translation& unavailable();

    // False when the system has no translation at all.
    virtual bool offered() const = 0;
    // Answers later, from the event loop, unless `context` has gone.
    virtual void status(const std::string& source, const std::string& target, QObject* context,
                        std::function<void(Status)> done) = 0;
    virtual std::unique_ptr<Session> session(const std::string& source, const std::string& target) = 0;
};

} // namespace quillmere
