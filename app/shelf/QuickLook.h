#pragma once

#include "core/history/ClipItem.h"
#include "core/history/ClipLook.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QScrollArea;

namespace quillmere {

class ClipboardService;
class Localization;

// The colour in four notations: HEX, RGB, HSB and the declarative colour
// initializer. Numbers are written without the locale.
std::vector<std::pair<QString, QString>> colorRows(const ClipLook::RGBA& colour);

// How many pixels the quick look asks for on the picture's longer side to
// show a picture of `pixels` at most `width` points wide.
int quickLookPixels(QSize pixels, double width);

// The picture of the quick look: the card's picture at once, the sharper
// one swapped in when it has been decoded off the GUI thread; scrolls a
// picture taller than the box.
class QuickLookImage final : public QWidget {
    Q_OBJECT
public:
    QuickLookImage(const ClipItem& item, ClipboardService& service, QWidget* parent = nullptr);

    const QImage& picture() const { return picture_; }
    std::optional<QSize> pixels() const { return pixels_; }
    // The displayed width for the available width.
    double displayWidth(double available) const;
    // Whether the picture is taller than the box at that width.
    bool scrolls() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    ClipItem item_;
    ClipboardService& service_;
    std::optional<QSize> pixels_;
    QImage picture_;
    int wanted_ = 0;
    QScrollArea* scroller_;
    QWidget* canvas_;
};

// The large preview of the selected clip under the cards.
class QuickLookView final : public QWidget {
    Q_OBJECT
public:
    QuickLookView(const ClipItem& item, ClipboardService& service, Localization& localization, QWidget* parent = nullptr);

    const ClipItem& item() const { return item_; }
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeContent(ClipboardService& service, Localization& localization);

    ClipItem item_;
    ClipLook look_;
    QWidget* content_ = nullptr;
};

} // namespace quillmere
