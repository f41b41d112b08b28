#pragma once

#include "app/kit/CachedDrawing.h"
#include "app/kit/DecorativeEffects.h"
#include "app/kit/ShelfAnimation.h"
#include "app/shelf/ShelfActions.h"
#include "app/shelf/ShelfText.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace quillmere {

class ClipboardViewModel;
class EmptyShelf;
class Localization;
class PeekRow;
class QuickLookView;
class ShelfCarousel;
class ShelfHints;
class ShelfState;

// A chip of the shelf's header. The white highlight behind the chosen one
// is the header's, sliding from chip to chip; a chip's title turns black
// where the highlight lies under it. Never takes the keyboard focus, so
// typing stays in the search.
class ShelfChip final : public QAbstractButton {
    Q_OBJECT
public:
    ShelfChip(const QString& title, std::string symbol, QWidget* parent = nullptr);
    bool chosen() const { return chosen_; }
    void setChosen(bool chosen);
    QSize sizeHint() const override;
    // Where the highlight is now, in the chip's coordinates.
    std::function<std::optional<QRectF>()> highlight = [] { return std::optional<QRectF>(); };

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    bool chosen_ = false;
    shelftext::SymbolCache symbols_;
    CachedDrawing drawing_;
};

// The shelf panel's content: a black ribbon hanging from the notch that is
// the bare notch, a peek of the last copy, or the open shelf with its
// search header, card row, quick look and key hints.
class ShelfView final : public QWidget {
    Q_OBJECT
public:
    ShelfView(ClipboardViewModel& model, ShelfState& state, Localization& localization,
              std::function<void()> onBackgroundClick, std::function<void()> onOpenFullHistory, QWidget* parent = nullptr);
    ~ShelfView() override;

    // The ribbon's size for the state as it is now (no animation).
    QSizeF ribbonSize() const;
    double cornerRadius() const;
    double shoulder() const;
    QColor tint() const;
    // Where clicks land: the whole panel while open, else only the ribbon.
    QRegion inputRegion() const;
    // The ribbon as it is drawn now, flared top corners included.
    QRegion paintedRegion() const;

    ShelfActions& actions() { return actions_; }
    QLineEdit* search() const { return search_; }
    ShelfCarousel* carousel() const { return carousel_; }
    EmptyShelf* empty() const { return empty_; }
    QuickLookView* quickLook() const;
    ShelfHints* hints() const { return hints_; }
    PeekRow* peekRow() const { return peekRow_; }
    const std::vector<ShelfChip*>& chips() const { return chips_; }
    QAbstractButton* pausedBadge() const { return paused_; }
    QAbstractButton* fullHistory() const { return fullHistory_; }
    QString countText() const;

    // Runs every animation to its end (tests, still pictures).
    void finishAnimations();

    // Every chip change slides the highlight with this spring.
    static constexpr ShelfAnimation chipMotion = ShelfAnimation::spring(0.18, 0.85);
    // The chosen chip's highlight as it stands now, in the view's coordinates.
    std::optional<QRectF> chipHighlight() const;
    // The open shelf's column (header, cards, preview, hints): 0 hidden to 1 shown.
    double contentOpacity() const;

signals:
    // The ribbon moved or the click catcher came or went.
    void shapeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuildChips();
    void refreshChips();
    void retargetChipHighlight();
    void refreshItems();
    void refreshQuickLook();
    void refreshHints(const ShelfAnimation& animation);
    void retargetRibbon(const ShelfAnimation& animation);
    void relayout();
    void tick();
    void scheduleTick(bool soon);
    // The black ribbon, its light and rim; then the search capsule, the chips' tray and highlight and the count.
    void paintBody(QPainter& painter, const QPainterPath& shape, const QRectF& ribbon, const QColor& tint, double glow);
    void paintHeader(QPainter& painter, double glow);
    QRectF ribbonRect() const;
    QRect chipsArea() const;
    double now() const;

    ClipboardViewModel& model_;
    ShelfState& state_;
    Localization& localization_;
    std::function<void()> onBackgroundClick_;
    std::function<void()> onOpenFullHistory_;
    ShelfActions actions_;

    QLineEdit* search_;
    std::vector<ShelfChip*> chips_;
    QAbstractButton* paused_;
    QAbstractButton* fullHistory_;
    ShelfCarousel* carousel_;
    EmptyShelf* empty_;
    QWidget* burstLayer_;
    QPointer<QuickLookView> quickLook_;
    ShelfHints* hints_;
    PeekRow* peekRow_;

    Tween ribbonWidth_;
    Tween ribbonHeight_;
    Tween radius_;
    Tween shoulder_;
    // The column and the glow behind it come and go together.
    Tween glow_;
    Tween chipLeft_;
    Tween chipRight_;
    bool chipShown_ = false;
    effects::SoftShadow shadow_;
    effects::SoftShadow halo_;
    effects::Aurora aurora_;
    effects::Grain grain_;
    // What moved at the last frame, so its end is drawn too.
    bool shaping_ = false;
    bool fading_ = false;
    bool sliding_ = false;
    bool bursting_ = false;
    bool hinting_ = false;
    double auroraFrame_ = -1;
    QTimer ticker_;
    // The open ribbon's body, and the header's search capsule, chips' tray and count.
    CachedDrawing body_;
    CachedDrawing header_;
    shelftext::SymbolCache symbols_;
};

} // namespace quillmere
