#include "app/settings/SettingsView.h"

#include "app/base/Localization.h"
#include "app/settings/AboutView.h"
#include "app/settings/CaptureSettings.h"
#include "app/settings/ClipboardSettings.h"
#include "app/settings/GeneralSettings.h"
#include "app/settings/MenuBarSettings.h"
#include "app/settings/MonitorSettings.h"
#include "app/settings/SettingsTabs.h"
#include "platform/desktop/SymbolImages.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace quillmere {

SettingsView::SettingsView(SettingsContext context, QWidget* parent)
    : QWidget(parent)
    , context_(std::move(context))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setFixedSize(kWidth, kHeight);
    build();
    connect(&context_.localization, &Localization::changed, this, [this] {
        // The language picker that caused this lives in a tab: rebuild after
        // its signal has run.
        QTimer::singleShot(0, this, &SettingsView::build);
    });
}

void SettingsView::build()
{
    if (tabs_) {
        tabs_->hide();
        tabs_->deleteLater();
    }
    tabs_ = new SettingsTabs(this);
    const auto add = [this](QWidget* page, const char* title, const char* symbol) {
        tabs_->addTab(page, desktop::systemSymbol(symbol), context_.text(title));
    };
    add(new GeneralSettings(context_), "General", "gearshape");
    add(new ClipboardSettings(context_), "Clipboard", "doc.on.clipboard");
    add(new CaptureSettings(context_), "Capture", "camera.viewfinder");
    add(new MenuBarSettings(context_), "Menu Bar", "menubar.rectangle");
    add(new MonitorSettings(context_), "Monitor", "gauge.with.dots.needle.33percent");
    add(new AboutView(context_.localization), "About", "info.circle");
    layout()->addWidget(tabs_);
    tabs_->setCurrentIndex(0);
}

} // namespace quillmere
