#pragma once

#include <QPlainTextEdit>

#include <vector>

namespace quillmere {

// Read-only, selectable plain text that shows a huge text at once. A plain
// text view lays out a paragraph whole before it shows any of it, which
// takes a frame or more for a paragraph of 100,000 characters. Such a
// paragraph (without tabs) is shown instead as one paragraph per line, broken where the
// view itself would wrap it at its width (and broken anew when the width
// changes): the view then lays out only the lines in sight. Copying gives
// the text without the added breaks.
class PlainTextPreview final : public QPlainTextEdit {
    Q_OBJECT
public:
    // Characters from which a paragraph is shown a line a paragraph.
    static constexpr int longParagraph = 2000;

    explicit PlainTextPreview(QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // The document positions of the breaks added, none for short text.
    const std::vector<int>& addedBreaks() const { return addedBreaks_; }
    // The selection as a copy gives it: the text's own characters.
    QString selectionAsCopied() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // Shown as a paragraph per line: long, and without tabs.
    static bool breaksApart(QStringView paragraph);
    void fill();
    // Once the view has its width, and again whenever that changes.
    void fillForWidth();

    QString text_;
    bool hasLongParagraph_ = false;
    int filledWidth_ = -1;
    std::vector<int> addedBreaks_;
};

} // namespace quillmere
