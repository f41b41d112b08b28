#pragma once

#include "app/capture/LiveText.h"

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace quillmere {

class PinnedImage;

// Draws a pinned picture and takes its pointer and keys: a drag moves the
// pin (or selects the words it passes over), a double click or Escape
// closes it, the wheel zooms, Ctrl+C copies the chosen words. Links, mail
// addresses, phone numbers, postal addresses and dates in its text are
// underlined; a click opens a link or a mail address and copies the others.
class PinView final : public QWidget {
    Q_OBJECT
public:
    PinView(const QImage& image, PinnedImage& owner);

    bool highlighted() const { return highlighted_; }
    void highlight(bool on);
    // The recognised words drawn marked.
    bool showsTextHighlights() const { return textHighlights_; }
    void setTextHighlights(bool on);
    const std::vector<std::size_t>& selectedWords() const { return selected_; }
    // Makes these recognised words the only ones selected.
    void selectWords(std::vector<std::size_t> words);
    // Copies the selected words; false when none are.
    bool copySelection();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The picture pixel under a point of the view.
    QPointF pictureAt(QPointF point) const;
    QRectF viewRect(double x, double y, double width, double height) const;
    // The recognised word under a point of the view, or none.
    std::optional<std::size_t> wordAt(QPointF point) const;
    void act(const LiveText::Data& data);

    QImage image_;
    QPointer<PinnedImage> owner_;
    bool highlighted_ = false;
    bool textHighlights_ = false;
    std::vector<std::size_t> selected_;
    // A press: where (global), where the panel was, and the word under it.
    std::optional<QPoint> pressedAt_;
    QPoint panelAt_;
    std::optional<std::size_t> anchorWord_;
    // The data the press was on, and where in the view.
    std::optional<std::size_t> pressedData_;
    QPointF pressedIn_;
    bool moving_ = false;
};

} // namespace quillmere
