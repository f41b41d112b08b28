#pragma once

#include "app/feedback/Feedback.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace quillmere {

class Localization;

namespace desktop {
class Pasteboard;
class Workspace;
} // namespace desktop

// The feedback window's model: the fields, the outcome of the last attempt
// and the rules for sending. Lives on the GUI thread; every change of a
// field or of the state emits changed().
class FeedbackForm : public QObject {
    Q_OBJECT
public:
    enum class State { editing, sending, sent, failed, invalid, limited, mailUnavailable };

    // Longest message, in Unicode scalars.
    static constexpr int maximumLength = 2000;

    // What the form uses of the app around it; the defaults are the app's own.
    struct Services {
        Localization* localization = nullptr;
        desktop::Workspace* workspace = nullptr;
        desktop::Pasteboard* pasteboard = nullptr;
        // The bundle whose information holds the addresses, read at each use.
        std::function<Bundle()> bundle;
        std::function<Feedback::Diagnostics()> diagnostics;
        Feedback::Timeouts timeouts;

        static Services standard();
    };

    explicit FeedbackForm(QObject* parent = nullptr);
    explicit FeedbackForm(Services services, QObject* parent = nullptr);

    const QString& message() const { return message_; }
    void setMessage(const QString& value);
    const QString& email() const { return email_; }
    void setEmail(const QString& value);
    bool includeDetails() const { return includeDetails_; }
    void setIncludeDetails(bool value);
    bool expanded() const { return expanded_; }
    void setExpanded(bool value);
    bool copied() const { return copied_; }
    State state() const { return state_; }
    // Sets the outcome shown; the form sets it itself as a delivery goes.
    void setState(State value);
    const Feedback::Diagnostics& details() const { return details_; }
    void setDetails(Feedback::Diagnostics value);

    // The message this form would send now: trimmed, with the details when
    // they are switched on.
    Feedback draft() const;
    bool canSend() const;
    bool validEmail() const;
    // Length of the trimmed message, in Unicode scalars.
    int length() const;
    // The text shown for the current state, in the current language.
    std::optional<QString> errorText() const;

    // One delivery attempt to the address (none: not configured). Returns at
    // once; the outcome arrives through changed().
    void send(const std::optional<QUrl>& url);
    // Sends to the address the bundle names.
    void sendToService();
    // Hands the message to the mail program.
    void useMail();
    // Puts the support address on the pasteboard.
    void copyAddress();
    // The support address, or empty.
    QString supportAddress() const;
    // The window closed: a confirmed form starts over.
    void windowClosed();

    Localization& localization() const { return *services_.localization; }
    desktop::Workspace& workspace() const { return *services_.workspace; }
    Feedback::Diagnostics currentDiagnostics() const { return services_.diagnostics(); }

signals:
    void changed();

private:
    void finish(std::exception_ptr error);

    Services services_;
    QString message_;
    QString email_;
    bool includeDetails_ = true;
    bool expanded_ = false;
    bool copied_ = false;
    State state_ = State::editing;
    Feedback::Diagnostics details_;
};

// The reply-address rule on an already trimmed address; empty is valid.
bool isValidReplyAddress(const std::string& address);

} // namespace quillmere
