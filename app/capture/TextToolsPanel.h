#pragma once

#include "platform/desktop/Screens.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>

namespace quillmere {

class ClipboardService;
class TextTools;

// Owns the one "Text Tools" window: a second picture replaces the window
// of the first. Held by the capture controller. Main thread only.
class TextToolsPanel final : public QObject {
    Q_OBJECT
public:
    explicit TextToolsPanel(QObject* parent = nullptr);
    ~TextToolsPanel() override;

    // Opens the window for the picture, centred on the screen's visible frame.
    void show(const QImage& image, const desktop::Screen& screen, ClipboardService* clipboard);

    // The open window, or none.
    QWidget* panel() const { return panel_; }
    TextTools* view() const;

    // The starting content size in points for a visible frame of that size.
    static QSize contentSize(const desktop::Size& visible);
    static constexpr QSize minimumContentSize{500, 260};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void windowWillClose();

    QPointer<QWidget> panel_;
};

} // namespace quillmere
