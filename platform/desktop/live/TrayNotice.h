#pragma once

#include <QWidget>

namespace quillmere::desktop {

// Says, without taking the keyboard from the application in front, that
// this desktop shows no tray for Quillmere's menu. Closes with its button.
class TrayNotice final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* message =
        "Quillmere's menu lives in the system tray, and this desktop shows none. Use Quillmere's hot keys, "
        "or start Quillmere again to open its settings.";

    explicit TrayNotice(const QPixmap& icon);
};

} // namespace quillmere::desktop
