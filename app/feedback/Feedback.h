#pragma once

#include "platform/foundation/Bundle.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillmere {

class Localization;

// How long a feedback delivery waits: for data, and for the whole transfer.
struct FeedbackTimeouts {
    std::chrono::milliseconds data{15000};
    std::chrono::milliseconds transfer{20000};
};

// One feedback message: the user's text, an address to answer to and the
// device details, each optional but the text.
struct Feedback {
    // The device details that may go along with a message.
    struct Diagnostics {
        std::string appVersion;
        std::int64_t build = 0;
        // The running kernel's "major.minor.patch"; the service reads it
        // under its historic key "macos_version".
        std::string macosVersion;
        std::string model;
        std::int64_t screenCount = 0;
        std::string language;

        // The details now: the main bundle's versions, this machine, the
        // screens and the interface language shown.
        static Diagnostics current();
        // The same from a given bundle, language and file-system root.
        static Diagnostics read(const Bundle& bundle, std::string language, const std::filesystem::path& root);

        // Two lines for people: versions, then model, displays and language.
        std::string summary() const;
        std::string summary(Localization& localization) const;

        friend bool operator==(const Diagnostics&, const Diagnostics&) = default;
    };

    // The service answered without confirming that it took the message.
    class Failure : public std::runtime_error {
    public:
        enum class Kind { invalid, limited, unavailable };

        explicit Failure(Kind kind);
        Kind kind() const { return kind_; }
        friend bool operator==(const Failure& a, const Failure& b) { return a.kind_ == b.kind_; }

    private:
        Kind kind_;
    };

    // No answer came: no connection, a time-out, a TLS failure and the like.
    class TransportError : public std::runtime_error {
    public:
        TransportError(int code, const std::string& description);
        // The network layer's own error number (QNetworkReply::NetworkError).
        int code() const { return code_; }

    private:
        int code_;
    };

    // The request that delivers a message: address and headers, and the body.
    struct Request {
        QNetworkRequest request;
        QByteArray body;
    };

    using Timeouts = FeedbackTimeouts;

    // Called once on the calling thread when a delivery ends: no error when
    // the service confirmed, else a Failure or a TransportError.
    using Completion = std::function<void(std::exception_ptr error)>;

    std::string message;
    std::optional<std::string> replyEmail;
    std::optional<Diagnostics> diagnostics;

    // The feedback service's https address from the bundle's information;
    // nothing when it is missing or not acceptable.
    static std::optional<QUrl> endpoint();
    static std::optional<QUrl> endpoint(const Bundle& bundle);
    // The support mailbox's address; nothing when missing or not acceptable.
    static std::optional<std::string> address();
    static std::optional<std::string> address(const Bundle& bundle);

    // The message as compact JSON.
    std::string json() const;
    Request request(const QUrl& url) const;

    // Posts the message on the calling thread's event loop, with a network
    // session of its own that keeps and offers nothing, follows no redirect
    // and is gone when `done` runs. Returns at once.
    void send(const QUrl& url, Completion done, Timeouts timeouts = {}) const;

    // The mailto link carrying the message to the support mailbox.
    std::optional<QUrl> emailURL() const;
    std::optional<QUrl> emailURL(const Bundle& bundle, Localization& localization) const;

    friend bool operator==(const Feedback&, const Feedback&) = default;
};

// The build number as the bundle writes it: an optional sign and decimal
// digits within 64 bits, else 0.
std::int64_t feedbackBuildNumber(std::string_view text);

// The first three numbers of a kernel release ("6.1.0-18-amd64" → "6.1.0"),
// missing ones as 0.
std::string feedbackSystemVersion(std::string_view release);

// The machine's model name below a root: the firmware's product name, else
// the device tree's model, else "unknown".
std::string feedbackModel(const std::filesystem::path& root);

} // namespace quillmere
