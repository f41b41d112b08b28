#pragma once

#include "app/kit/DecorativeEffects.h"
#include "app/shelf/CarouselLayout.h"
#include "app/kit/ShelfAnimation.h"
#include "core/history/ClipItem.h"

#include <QCache>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace quillmere {

class ClipboardViewModel;
class Localization;
class ShelfActions;
class ShelfState;

// The open shelf's row of clip cards: one painted, lazy row (only the cards
// in view are drawn) whose faces are drawn once into pictures kept by clip,
// selection, pin and language. Cards turn away like pages off the middle,
// and the card scrolled under the middle becomes the selection. A mouse
// wheel's vertical steps scroll the row sideways.
class ShelfCarousel final : public QWidget {
    Q_OBJECT
public:
    static constexpr double zoneHeight = 232;
    static constexpr double quickLookZoneHeight = 208;
    static constexpr qsizetype faceBytes = 96 * 1024 * 1024;

    ShelfCarousel(ShelfActions& actions, Localization& localization, QWidget* parent = nullptr);

    // The card menu and the drag's start and end (the panel lets drops through).
    std::function<void(const ClipItem& item, QPoint global)> onMenu = [](const ClipItem&, QPoint) {};
    std::function<void(bool dragging)> onDragging = [](bool) {};

    ShelfActions& actions() const { return actions_; }
    double scroll() const;
    // Scrolls as a user does, then selects by the middle.
    void scrollBy(double points);
    const carousel::Layout& layout() const { return layout_; }
    // The centres of the cards in view, in the row's own coordinates.
    carousel::Centres centres() const;
    // The card under a point of the widget.
    std::optional<ClipItem> cardAt(QPointF point) const;
    QRectF cardRect(std::int64_t id) const;
    int faceRenders() const { return faceRenders_; }
    // How often the cards at rest were drawn into one picture.
    int layerRenders() const { return layerRenders_; }
    // Runs every animation to its end (tests, still pictures).
    void finishAnimations();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Motion {
        Tween lift;
        Tween fly;
        Tween vanish;
        Tween enter;
        effects::LightSweep sweep;
        int sweeps = 0;
    };

    // Where a card stands now: its rest rectangle, the transform that moves
    // it from there, its opacity, blur and entrance.
    struct Pose {
        QRectF rect;
        QTransform transform;
        double opacity = 1;
        double blur = 0;
        double enter = 1;
    };

    double now() const;
    Pose pose(const carousel::Slot& slot, double t) const;
    // The card's face picture with its shadow margin, and whether it shows.
    static QRectF facePlace(const Pose& card);
    bool shows(const Pose& card) const;
    std::vector<const carousel::Slot*> slotsInView(double t) const;
    // Into the row's picture `canvas`, which `painter` paints on.
    // The cards into the row's picture, cleared first.
    void paintLayer(const std::vector<const carousel::Slot*>& cards, double t, double ratio);
    void paintHighlights(QPainter& painter, double t);
    QRect highlightArea() const;
    bool moving(double t) const;
    void relayout();
    void reveal();
    void follow();
    void pick();
    void selectionMoved();
    void visibilityChanged(bool visible);
    // Sends the card with that id to 1 and every other to 0.
    void mark(Tween Motion::*tween, const std::optional<std::int64_t>& id, const ShelfAnimation& by);
    Motion& motion(std::int64_t id);
    int selectedIndex() const;
    // A card's drawn face with its shadow, and the part of it not clear.
    struct Face {
        QImage image;
        QRect drawn;
    };
    Face face(const ClipItem& item, int index, bool selected);
    QString usedText(const ClipItem& item);
    void animate();

    ShelfActions& actions_;
    ClipboardViewModel& model_;
    ShelfState& state_;
    Localization& localization_;
    carousel::Layout layout_;
    Tween scroll_;
    std::unordered_map<std::int64_t, Motion> motions_;
    std::optional<std::int64_t> lastSelected_;
    QCache<QString, Face> faces_;
    std::unordered_map<std::int64_t, std::pair<QString, double>> usedTexts_;
    QTimer ticker_;
    bool moved_ = false;
    // The cards at rest as one picture, and what it was drawn from.
    QImage layer_;
    std::vector<qint64> layerSignature_;
    effects::SoftShadow dividerGlow_;
    std::optional<QPointF> pressed_;
    std::optional<ClipItem> pressedItem_;
    int faceRenders_ = 0;
    int layerRenders_ = 0;
    effects::EdgeLight edgeLight_;
};

} // namespace quillmere
