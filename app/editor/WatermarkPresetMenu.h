#pragma once

#include "core/capture/Backdrop.h"
#include "core/support/Uuid.h"

#include <QToolButton>

#include <optional>

namespace quillmere {

class AnnotationModel;
class DeferredRefresh;
class Preferences;

// The editor's preset switcher: the presets to choose from, keeping the
// editor's background with a preset, and new, duplicate, rename and delete.
// Every change of the list is stored at once.
class WatermarkPresetMenu : public QToolButton {
    Q_OBJECT

public:
    WatermarkPresetMenu(Preferences& preferences, AnnotationModel& model, QWidget* parent = nullptr);

    // Builds the items for the current state; the menu does so as it opens.
    void rebuild();

private:
    // The editor's watermark, else the selected preset.
    Uuid current() const;
    void refresh();
    void retitle();
    void choose(const Uuid& id);
    void saveBackground(const std::optional<Backdrop>& backdrop);
    void addPreset();
    void duplicatePreset();
    void renamePreset();
    void deletePreset();

    Preferences& preferences_;
    AnnotationModel& model_;
    DeferredRefresh* later_;
};

} // namespace quillmere
