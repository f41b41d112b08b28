#pragma once

#include <QTextEdit>
#include <QWidget>

#include <memory>

class QLabel;
class QTextDocument;

namespace quillmere {

class Localization;

// The read-only text view of a rich preview: a fixed light look in any
// theme, links shown but never followed, Ctrl+wheel zoom only when the
// preview was made zoomed.
class RichTextView final : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextView(double zoom, QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    double zoom_;
};

// Styled text on a white rounded card with a one-line summary below it;
// selectable, scrolling by itself. The card's shadow is painted here, not
// over the scrolling view.
class RichPreview final : public QWidget {
    Q_OBJECT
public:
    static constexpr int cornerRadius = 10;
    static constexpr int shadowRadius = 14;
    static constexpr int shadowDrop = 6;

    RichPreview(Localization& localization, double zoom = 1.0, QWidget* parent = nullptr);
    ~RichPreview() override;

    // Shows the text; an equal text leaves the view (and its selection) alone.
    void setText(std::unique_ptr<QTextDocument> text);
    const QTextDocument* text() const { return text_.get(); }
    double zoom() const { return zoom_; }

    RichTextView* view() const { return view_; }
    QLabel* summary() const { return summary_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Localization& localization_;
    double zoom_;
    RichTextView* view_;
    QLabel* summary_;
    std::unique_ptr<QTextDocument> text_;
};

} // namespace quillmere
