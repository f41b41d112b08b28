#pragma once

#include "app/capture/CaptureDelivery.h"
#include "core/capture/StepSequence.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

namespace quillmere {

class Localization;
class LocalizedArgument;
class StepReview;

// Step mode: collects the screenshots taken while it is on as numbered
// steps, opens the review window when finished and exports the steps as a
// Markdown folder or one tall PNG. One for the life of the process, held by
// the capture controller. Main thread only.
class StepCapture final : public QObject {
    Q_OBJECT
public:
    // Words its menu item, messages and alerts in that language's tables
    // (the app's when none is given).
    explicit StepCapture(Localization* localization = nullptr, QObject* parent = nullptr);
    ~StepCapture() override;

    const StepSequence& draft() const { return draft_; }
    // Every change of the steps goes through here, so the review follows it.
    void changeDraft(const std::function<void(StepSequence&)>& change);
    bool exporting() const { return exporting_; }
    bool active() const { return active_; }
    QWidget* window() const { return window_; }
    StepReview* review() const;

    // The status menu's item.
    QString menuTitle() const;
    void toggle();

    // The delivery's side: a step for a capture just finished while step
    // mode collects, then its PNG (none: the capture failed).
    std::optional<Uuid> reserve();
    void complete(const Uuid& id, std::optional<image::Bytes> png);
    CaptureDelivery::Steps deliverySteps();

    // Asks where to, on the review window; nothing unless the steps are
    // ready, no export runs and the window is open.
    void exportSteps(bool markdown);
    // The export itself, into a folder (Markdown) or to a PNG file.
    void write(const std::filesystem::path& location, bool markdown);

    // The review window's closing: refused while exporting, asked when
    // steps remain.
    bool windowShouldClose();
    void windowWillClose();

signals:
    void draftChanged();
    void exportingChanged();

private:
    void openWindow();
    void setExporting(bool exporting);
    void resetDraft();
    QString say(const char* key, std::initializer_list<LocalizedArgument> arguments = {}) const;

    Localization* localization_;

    StepSequence draft_;
    bool exporting_ = false;
    bool active_ = false;
    QPointer<QWidget> window_;
};

} // namespace quillmere
