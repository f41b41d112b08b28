#pragma once

#include <QString>
#include <QStringList>

namespace quillmere {

// A modal alert: a message, an informative text, the buttons the caller adds
// (none gives a single "OK") and, on request, a suppression checkbox. It
// brings the app to the front first. Answers 1000 for the first button,
// 1001 for the second, and so on.
class Alert {
public:
    enum class Style { warning, informational, critical };

    static constexpr int firstButtonReturn = 1000;
    static constexpr int secondButtonReturn = 1001;
    static constexpr int thirdButtonReturn = 1002;
    // The answer of an alert ended by abortModal().
    static constexpr int abortResponse = -1000;

    QString messageText;
    QString informativeText;
    Style alertStyle = Style::warning;
    bool showsSuppressionButton = false;
    // Empty: "Do not show this message again".
    QString suppressionTitle;

    // A button titled "Cancel" also answers the Escape key.
    void addButton(const QString& title) { buttons_ << title; }
    const QStringList& buttons() const { return buttons_; }

    // Whether the suppression checkbox was ticked when the alert closed.
    bool suppressionChecked() const { return suppressed_; }

    int runModal();

    // Ends the alerts now running, innermost first, each answering
    // abortResponse; nothing when none runs.
    static void abortModal();

private:
    QStringList buttons_;
    bool suppressed_ = false;
};

} // namespace quillmere
