#pragma once

#include "app/settings/SettingsContext.h"

#include <QWidget>

namespace quillmere {

class SettingsTabs;

// The settings window's content: six tabs (General, Clipboard, Capture,
// Menu Bar, Monitor, About) at a fixed 560 × 520. Every change is stored as
// it is made. A change of the interface language makes the tabs anew on the
// next turn of the event loop, back on the first tab.
class SettingsView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 560;
    static constexpr int kHeight = 520;

    explicit SettingsView(SettingsContext context, QWidget* parent = nullptr);

    SettingsTabs* tabs() const { return tabs_; }
    const SettingsContext& context() const { return context_; }

private:
    void build();

    SettingsContext context_;
    SettingsTabs* tabs_ = nullptr;
};

} // namespace quillmere
