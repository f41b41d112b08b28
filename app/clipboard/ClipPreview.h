#pragma once

#include "core/history/ClipItem.h"

#include <QImage>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>

#include <memory>
#include <optional>
#include <string_view>

class QLabel;
class QPushButton;
class QTextDocument;
class QHBoxLayout;
class QVBoxLayout;

namespace quillmere {

class AppIcons;
class ClipboardViewModel;
class Localization;

namespace desktop {
class Workspace;
}

// A picture scaled to fit its space, aspect kept, whole picture visible.
class FittedPicture final : public QWidget {
    Q_OBJECT
public:
    explicit FittedPicture(QImage picture, QWidget* parent = nullptr);
    const QImage& picture() const { return picture_; }
    QSize sizeHint() const override { return {120, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// The preview pane beside the history list: the selected clip in full
// (styled text, plain text or code, the picture with its recognised text,
// or its files) over a details bar. Pictures and styled text are read in
// the background; the newest selection wins.
class ClipPreview final : public QWidget {
    Q_OBJECT
public:
    // Pictures are decoded at most this large on their longer side.
    static constexpr int maxPicturePixels = 4096;

    ClipPreview(ClipboardViewModel& model, AppIcons& icons, desktop::Workspace& workspace, Localization& localization,
                QWidget* parent = nullptr);
    ~ClipPreview() override;

    void setItem(const ClipItem& item);
    const std::optional<ClipItem>& item() const { return item_; }
    // The moment the details count from (tests fix it).
    std::function<double()> now;

    // A text of several lines holding two of the code markers.
    static bool looksLikeCode(std::string_view text);

    // What the content area shows now.
    enum class Shown { nothing, rich, plain, picture, files };
    Shown shown() const { return shown_; }
    QWidget* content() const { return content_; }
    QLabel* recognizedText() const { return recognized_; }
    QPushButton* copyTextButton() const { return copyText_; }
    QPushButton* annotateButton() const { return annotate_; }
    // The texts of the details bar, left to right.
    QStringList details() const;

    // Lets the background reads end and hands their results in (tests).
    void waitForLoads();

private:
    void rebuild();
    void showPlain();
    void showRich(std::unique_ptr<QTextDocument> text);
    void showPicture(QImage picture);
    void showFiles();
    void fillDetails();
    void replaceContent(QWidget* widget, Shown shown);
    void retitle();

    ClipboardViewModel& model_;
    AppIcons& icons_;
    desktop::Workspace& workspace_;
    Localization& localization_;
    std::optional<ClipItem> item_;
    int ticket_ = 0;
    Shown shown_ = Shown::nothing;
    QVBoxLayout* layout_ = nullptr;
    QWidget* contentArea_ = nullptr;
    QVBoxLayout* contentLayout_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* recognized_ = nullptr;
    QPushButton* copyText_ = nullptr;
    QWidget* detailsBar_ = nullptr;
    QHBoxLayout* detailsLayout_ = nullptr;
    QPushButton* annotate_ = nullptr;
    QThreadPool readers_;
};

} // namespace quillmere
