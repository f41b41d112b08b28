#pragma once

#include <QWidget>

#include <vector>

class QAbstractButton;
class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;

namespace quillmere {

class AnnotationModel;
class AnnotationStyles;

// "Styles": one button per slot (outlined while it matches the editor's
// style), the text size and the menu that saves the style into a slot.
class AnnotationStyleBar final : public QWidget {
    Q_OBJECT

public:
    AnnotationStyleBar(AnnotationModel& model, AnnotationStyles& styles, QWidget* parent = nullptr);

    const std::vector<QAbstractButton*>& slotButtons() const { return buttons_; }
    // Whether the slot's button carries the outline.
    bool outlined(int index) const;
    QSpinBox* textSize() const { return points_; }
    QToolButton* saveButton() const { return save_; }
    QMenu* saveMenu() const { return menu_; }

private:
    void retitle();
    void refresh();

    AnnotationModel& model_;
    AnnotationStyles& styles_;
    QLabel* title_;
    std::vector<QAbstractButton*> buttons_;
    QSpinBox* points_;
    QToolButton* save_;
    QMenu* menu_;
};

} // namespace quillmere
