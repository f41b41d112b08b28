#pragma once

#include <QWidget>

namespace quillmere {

struct SettingsContext;

// The "Monitor" tab: the system monitor's menu bar item and its readings.
class MonitorSettings : public QWidget {
    Q_OBJECT

public:
    MonitorSettings(const SettingsContext& context, QWidget* parent = nullptr);

    QWidget* readingsSection() const { return readings_; }

private:
    QWidget* readings_;
};

} // namespace quillmere
