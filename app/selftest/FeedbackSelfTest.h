#pragma once

#include "app/feedback/Feedback.h"
#include "app/selftest/SuiteRig.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quillmere {
class FeedbackForm;
}

// The feedback form's checks, pictures of its window and an exchange with a
// feedback service on the loopback interface.
namespace quillmere::FeedbackSelfTest {

struct Rig {
    SelfTest::Sinks sinks;
    std::function<std::unique_ptr<FeedbackForm>()> makeForm;
    // The request a message makes for an address.
    std::function<Feedback::Request(const Feedback&, const QUrl&)> request;
    // The bundle whose information names the service and the mailbox.
    std::function<Bundle()> bundle;

    static Rig shipped(const SelfTest::Sinks& sinks);
};

// The address and mailbox the release's bundle information names.
QUrl productionEndpoint();
QString supportAddress();

// "--feedback-local-port"'s value: decimal, an optional sign, 0 to 65535.
std::optional<std::uint16_t> parsePort(const QString& text);

// The eight checks of the form and of the message and mail link it makes.
void checks(const Rig& rig);
void checks(const SelfTest::CheckFunction& check);
// The window in English and Chinese, in five states each, as PNG files.
void pictures(const Rig& rig, const std::filesystem::path& folder);
// An offline draft and both payloads, with a service at that port.
void exchange(const Rig& rig, std::uint16_t port);
// All three; the exchange only when the arguments give a port.
void run(const std::filesystem::path& folder, const SelfTest::CheckFunction& check, const QStringList& arguments);

} // namespace quillmere::FeedbackSelfTest
