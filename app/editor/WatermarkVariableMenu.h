#pragma once

#include "core/capture/WatermarkVariable.h"

#include <QToolButton>

#include <functional>

namespace quillmere {

class AnnotationModel;

// The placeholders a watermark text can hold, each with what it would
// show for the screenshot being edited; choosing one hands it to `insert`.
class WatermarkVariableMenu : public QToolButton {
    Q_OBJECT

public:
    WatermarkVariableMenu(AnnotationModel& model, std::function<void(WatermarkVariable)> insert,
                          QWidget* parent = nullptr);

    // Builds the items with fresh examples; the menu does so as it opens.
    void rebuild();

    // What the placeholder shows here: the size follows the crop.
    QString example(WatermarkVariable variable) const;

private:
    void retitle();

    AnnotationModel& model_;
    std::function<void(WatermarkVariable)> insert_;
};

} // namespace quillmere
