#pragma once

#include <QPlainTextEdit>

namespace quillmere {

// The words of a watermark: one line of the field per watermark line,
// growing from one to three lines; Return starts a new line.
class WatermarkTextField : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit WatermarkTextField(QWidget* parent = nullptr);

    // Shows the text unless it already does, keeping the cursor where the
    // user types.
    void showText(const QString& text);

signals:
    // Every change the user makes.
    void edited(const QString& text);

private:
    void fitLines();
};

} // namespace quillmere
