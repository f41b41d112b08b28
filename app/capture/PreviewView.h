#pragma once

#include "app/capture/PreviewButton.h"

#include <QAbstractButton>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QMimeData;

namespace quillmere {

// One button drawn the thumbnail's way: a round quick button, the close
// button, or a titled row button.
class PreviewButtonView final : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { quick, close, row };

    PreviewButtonView(Kind kind, PreviewButton button, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    const PreviewButton& button() const { return button_; }
    // The tooltip, in the current language: none for row buttons.
    QString tip() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    Kind kind_;
    PreviewButton button_;
};

// What a preview thumbnail draws: the picture on a dark backdrop, the badge,
// and while the pointer is over it the quick buttons, the close button and
// the rows. It is the drag source of the file (or the picture).
class PreviewView final : public QWidget {
    Q_OBJECT
public:
    struct Content {
        QImage image; // its device pixel ratio makes its size the point size
        std::optional<std::filesystem::path> fileURL;
        std::vector<std::vector<PreviewButton>> rows;
        std::optional<QString> badge;
        std::function<void()> close;
        std::function<void()> doubleClick;
        std::function<void(bool)> hovering;
    };

    PreviewView(Content content, PreviewExtras& extras, QWidget* parent = nullptr);

    bool hoverShown() const { return hover_; }
    bool badgeShown() const { return content_.badge && !hover_; }
    // What a drag offers: the file when there is one, else the picture.
    QMimeData* dragData() const;
    std::vector<PreviewButtonView*> quickButtons() const;
    PreviewButtonView* closeButton() const { return closeButton_; }
    std::vector<PreviewButtonView*> rowButtons() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setHover(bool hover);
    void rebuildQuick();

    Content content_;
    PreviewExtras& extras_;
    QWidget* controls_ = nullptr;
    QHBoxLayout* quickBar_ = nullptr;
    PreviewButtonView* closeButton_ = nullptr;
    std::vector<PreviewButtonView*> quick_;
    bool hover_ = false;
    std::optional<QPoint> pressedAt_;
};

} // namespace quillmere
