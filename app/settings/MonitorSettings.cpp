#include "app/settings/MonitorSettings.h"

#include "app/base/Preferences.h"
#include "app/settings/SettingsBindings.h"
#include "app/settings/SettingsContext.h"
#include "app/settings/SettingsForm.h"

#include <QVBoxLayout>

namespace quillmere {

using SettingsBindings::bindToggle;

MonitorSettings::MonitorSettings(const SettingsContext& context, QWidget* parent)
    : QWidget(parent)
{
    SettingsForm* form = SettingsForm::filling(this);
    Preferences& prefs = context.preferences;

    FormSection* first = form->addSection();
    bindToggle(first->addToggle(context.text("Show the system monitor in the menu bar")), prefs,
        &Preferences::monitorEnabled, &Preferences::setMonitorEnabled, &Preferences::monitorEnabledChanged);
    first->addCaption(context.text("Click it for graphs of the last two minutes and the apps using the most CPU. Nothing "
                                   "needs a permission; it reads every two seconds."));

    FormSection* readings = form->addSection(context.text("In the menu bar"));
    readings_ = readings;
    bindToggle(readings->addToggle(context.text("CPU, with a small graph")), prefs, &Preferences::monitorCPU,
        &Preferences::setMonitorCPU, &Preferences::monitorCPUChanged);
    bindToggle(readings->addToggle(context.text("Memory used")), prefs, &Preferences::monitorMemory,
        &Preferences::setMonitorMemory, &Preferences::monitorMemoryChanged);
    bindToggle(readings->addToggle(context.text("Network up and down")), prefs, &Preferences::monitorNetwork,
        &Preferences::setMonitorNetwork, &Preferences::monitorNetworkChanged);
    bindToggle(readings->addToggle(context.text("Battery")), prefs, &Preferences::monitorBattery,
        &Preferences::setMonitorBattery, &Preferences::monitorBatteryChanged);
    readings_->setEnabled(prefs.monitorEnabled());
    connect(&prefs, &Preferences::monitorEnabledChanged, readings_, &QWidget::setEnabled);
}

} // namespace quillmere
