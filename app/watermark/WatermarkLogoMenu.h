#pragma once

#include <QToolButton>

#include <functional>
#include <optional>
#include <string>

namespace quillmere {

class Preferences;

// Chooses, replaces or removes the logo beside a watermark's words. `set`
// gets the new logo name, or none to remove it, and must store the change
// in the presets before it returns: the logos no longer used are cleaned
// up right after.
class WatermarkLogoMenu : public QToolButton {
    Q_OBJECT

public:
    using Set = std::function<void(const std::optional<std::string>&)>;

    WatermarkLogoMenu(Preferences& preferences, Set set, QWidget* parent = nullptr);

    // The logo file name of the watermark shown; none without a logo.
    void setLogo(const std::optional<std::string>& logo);
    const std::optional<std::string>& logo() const { return logo_; }

    // Builds the items; the menu does so as it opens.
    void rebuild();

private:
    void retitle();
    void showLabel();
    void chooseLogo();
    void removeLogo();

    Preferences& preferences_;
    Set set_;
    std::optional<std::string> logo_;
};

} // namespace quillmere
