#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace quillmere {

struct SettingsContext;

// A permission's row: "Allowed" with a green check once granted, else
// "Allow…" and "Reopen Quillmere" side by side.
class PermissionRow : public QWidget {
    Q_OBJECT

public:
    PermissionRow(const SettingsContext& context, const QString& title, std::function<void()> allow,
        QWidget* parent = nullptr);

    void setAllowed(bool allowed);
    bool allowed() const { return allowed_; }

    QWidget* allowedLabel() const { return allowedBox_; }
    QPushButton* allowButton() const { return allow_; }
    QPushButton* reopenButton() const { return reopen_; }

private:
    QWidget* allowedBox_;
    QPushButton* allow_;
    QPushButton* reopen_;
    bool allowed_ = false;
};

} // namespace quillmere
