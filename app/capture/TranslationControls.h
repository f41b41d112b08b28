#pragma once

#include "core/capture/ScreenshotLine.h"
#include "platform/media/Translation.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QToolButton;

namespace quillmere {

class Spinner;

// The "Translate in Place" menu of the text tools: translates the lines of
// the picture between English and Simplified Chinese and hands the picture
// with the translations drawn in to `display`. Closing the window drops a
// translation still running.
class TranslationControls final : public QWidget {
    Q_OBJECT
public:
    using Display = std::function<void(const QImage& translated)>;

    TranslationControls(QImage image, std::vector<ScreenshotLine> lines, Display display,
                        Translation& service = Translation::shared(), QWidget* parent = nullptr);
    ~TranslationControls() override;
    void retranslate();
    // The dimmed look of status texts.
    static void makeSecondary(QLabel& label);

    bool busy() const { return busy_; }
    const QString& message() const { return message_; }
    QToolButton* menuButton() const { return button_; }
    QMenu* menu() const { return menu_; }
    Spinner* spinner() const { return spinner_; }
    QLabel* messageLabel() const { return messageLabel_; }

signals:
    // An attempt ended, with or without a picture.
    void finished();

private:
    void start(const std::string& from, const std::string& to);
    void translate();
    void picture(std::map<int, std::string> replacements);
    void finish(const QString& message);
    void refresh();

    QImage image_;
    std::vector<ScreenshotLine> lines_;
    Display display_;
    Translation& service_;
    // The pair being translated; none between attempts.
    std::optional<std::pair<std::string, std::string>> configuration_;
    std::unique_ptr<Translation::Session> session_;
    bool busy_ = false;
    QString message_;

    QToolButton* button_;
    QMenu* menu_;
    QAction* toChinese_;
    QAction* toEnglish_;
    Spinner* spinner_;
    QLabel* messageLabel_;
};

} // namespace quillmere
