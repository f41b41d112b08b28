#pragma once

#include "core/capture/ScreenshotLine.h"
#include "core/capture/ScreenshotPunctuation.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace quillmere {

class ClipboardService;
class Spinner;
class TranslationControls;

// The content of the text tools window: reads the lines of the picture
// once, then offers copying them as a table or with Chinese or English
// punctuation, translating the picture in place and copying that picture.
class TextTools final : public QWidget {
    Q_OBJECT
public:
    TextTools(QImage image, double scale, ClipboardService* clipboard, QWidget* parent = nullptr);
    void retranslate();

    // None while recognition runs.
    const std::optional<std::vector<ScreenshotLine>>& lines() const { return lines_; }
    const std::optional<QImage>& translated() const { return translated_; }
    bool original() const { return original_; }
    // The picture shown now.
    const QImage& shown() const;

    Spinner* spinner() const { return spinner_; }
    QLabel* noText() const { return noText_; }
    QPushButton* copyTable() const { return table_; }
    QPushButton* copyChinese() const { return chinese_; }
    QPushButton* copyEnglish() const { return english_; }
    // None until text was found or when the system offers no translation.
    TranslationControls* translation() const { return translation_; }
    QLabel* unavailable() const { return unavailable_; }
    QCheckBox* showOriginal() const { return showOriginal_; }
    QPushButton* copyTranslated() const { return copyTranslated_; }

signals:
    void recognized();

private:
    void found(std::vector<ScreenshotLine> lines);
    void copy(const std::string& text);
    void copy(ScreenshotPunctuation style);
    void copyAsTable();
    void copyTranslatedImage();
    void display(const QImage& translated);
    void refresh();

    QImage image_;
    double scale_;
    ClipboardService* clipboard_;
    std::optional<std::vector<ScreenshotLine>> lines_;
    std::optional<QImage> translated_;
    bool original_ = false;

    Spinner* spinner_;
    QLabel* noText_;
    QWidget* actions_;
    QPushButton* table_;
    QPushButton* chinese_;
    QPushButton* english_;
    TranslationControls* translation_ = nullptr;
    QLabel* unavailable_;
    QWidget* translatedRow_;
    QCheckBox* showOriginal_;
    QPushButton* copyTranslated_;
    QScrollArea* scroll_;
    QLabel* picture_;
};

} // namespace quillmere
