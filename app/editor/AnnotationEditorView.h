#pragma once

#include "app/editor/AnnotationActions.h"
#include "app/editor/BackdropBar.h"
#include "app/editor/TitledToggle.h"
#include "app/editor/WatermarkBar.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace quillmere {

class AnnotationCanvas;
class AnnotationModel;
class AnnotationStyleBar;
class BackdropBar;
class ColourSwatch;
class Preferences;
class SegmentedControl;
class Spinner;
class WatermarkBar;

// The whole content of an editor window: the toolbar, the style row, the
// crop, retype, background and watermark bars while they apply, and the
// canvas. It keeps no state of its own; every control follows the model.
class AnnotationEditorView final : public QWidget {
    Q_OBJECT

public:
    AnnotationEditorView(AnnotationModel& model, AnnotationActions actions, Preferences& preferences,
                         QWidget* parent = nullptr);
    ~AnnotationEditorView() override;

    // The commands, as the buttons and keys run them. Those that take the
    // finished picture first commit words still being typed.
    void copy();
    void done();
    void pin();
    void saveProject();
    void exportPng();
    void toggleBackground();
    void toggleWatermark();
    void hidePrivateDetails();

public slots:
    // The main menu's Undo and Redo, when a control of the editor has the keyboard.
    void undo();
    void redo();

public:

    AnnotationCanvas* canvas() const { return canvas_; }
    SegmentedControl* toolPicker() const { return tools_; }
    const std::vector<ColourSwatch*>& swatches() const { return swatches_; }
    QComboBox* sizePicker() const { return sizes_; }
    QToolButton* undoButton() const { return undo_; }
    QToolButton* redoButton() const { return redo_; }
    QToolButton* hideButton() const { return hide_; }
    TitledToggle* backgroundToggle() const { return background_; }
    TitledToggle* watermarkToggle() const { return watermark_; }
    QToolButton* pinButton() const { return pin_; }
    QToolButton* saveButton() const { return save_; }
    QToolButton* copyButton() const { return copy_; }
    QToolButton* doneButton() const { return done_; }
    QPushButton* exportButton() const { return export_; }
    AnnotationStyleBar* styleBar() const { return styleBar_; }
    QWidget* cropBar() const { return cropBar_; }
    QPushButton* cropReset() const { return cropReset_; }
    QPushButton* cropDone() const { return cropDone_; }
    QWidget* retypeBar() const { return retypeBar_; }
    QLabel* retypeStatus() const { return retypeStatus_; }
    BackdropBar* backdropBar() const { return backdropBar_; }
    WatermarkBar* watermarkBar() const { return watermarkBar_; }

protected:
    // Return comes here last: after an open text field and the crop tool.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeToolbar();
    QWidget* makeStyleRow();
    QWidget* makeCropBar();
    QWidget* makeRetypeBar();
    void addShortcuts();
    void retitle();
    // The toggles' titles show while the toolbar has room for them.
    void fitToolbarTitles();
    void refresh();
    void followBars();
    // Ends typing in an open field so its words are in the picture.
    void commitText();

    AnnotationModel& model_;
    AnnotationActions actions_;
    Preferences& preferences_;
    QVBoxLayout* stack_ = nullptr;

    SegmentedControl* tools_ = nullptr;
    std::vector<ColourSwatch*> swatches_;
    QComboBox* sizes_ = nullptr;
    QToolButton* undo_ = nullptr;
    QToolButton* redo_ = nullptr;
    QToolButton* hide_ = nullptr;
    Spinner* hideSpinner_ = nullptr;
    QWidget* toolbar_ = nullptr;
    TitledToggle* background_ = nullptr;
    TitledToggle* watermark_ = nullptr;
    QToolButton* pin_ = nullptr;
    QToolButton* save_ = nullptr;
    QToolButton* copy_ = nullptr;
    QToolButton* done_ = nullptr;
    QPushButton* export_ = nullptr;
    AnnotationStyleBar* styleBar_ = nullptr;
    QWidget* cropBar_ = nullptr;
    QLabel* cropHint_ = nullptr;
    QPushButton* cropReset_ = nullptr;
    QPushButton* cropDone_ = nullptr;
    QWidget* retypeBar_ = nullptr;
    Spinner* retypeSpinner_ = nullptr;
    QLabel* retypeStatus_ = nullptr;
    QPointer<BackdropBar> backdropBar_;
    QPointer<WatermarkBar> watermarkBar_;
    QWidget* backdropSlot_ = nullptr;
    QWidget* watermarkSlot_ = nullptr;
    AnnotationCanvas* canvas_ = nullptr;
};

} // namespace quillmere
