#pragma once

#include "app/kit/CachedDrawing.h"
#include "app/kit/ShelfAnimation.h"
#include "app/shelf/ShelfText.h"
#include "core/history/ClipItem.h"

#include <QMenu>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace quillmere {

class ClipboardViewModel;
class Localization;
class ShelfActions;

// The context menu of a shelf card: paste, copy, preview, annotate, pin and
// delete, with the history list's own submenus.
namespace ShelfItemMenu {

// Fills the menu for that clip.
void fill(QMenu& menu, const ClipItem& item, ShelfActions& actions, Localization& localization);
QMenu* make(const ClipItem& item, ShelfActions& actions, Localization& localization, QWidget* parent);

} // namespace ShelfItemMenu

// One key hint of the open shelf's bottom row.
struct ShelfHint {
    QString key;
    QString label;
    // Drawn before the key: the Tab key's arrow.
    std::optional<std::string> symbol;
    bool operator==(const ShelfHint&) const = default;
};

std::vector<ShelfHint> shelfHints(const ClipboardViewModel& model, bool quickLook, Localization& localization);

// The row of key hints, each a key on a faint tile and its meaning. A new
// row fades in over the old one along the animation it comes with.
class ShelfHints final : public QWidget {
    Q_OBJECT
public:
    explicit ShelfHints(QWidget* parent = nullptr);
    void setHints(std::vector<ShelfHint> hints, const ShelfAnimation& animation = {});
    const std::vector<ShelfHint>& hints() const { return hints_; }
    // How far the new row has come in, 0 to 1, on the menu bar clock.
    double mix(double now) const;
    bool fading(double now) const { return fade_.running(now); }
    void finishAnimations();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double rowWidth(const std::vector<ShelfHint>& hints) const;
    void paintRow(QPainter& painter, const std::vector<ShelfHint>& hints) const;

    std::vector<ShelfHint> hints_;
    std::vector<ShelfHint> previous_;
    Tween fade_{1, 1, 0, {}};
    mutable shelftext::SymbolCache symbols_;
    CachedDrawing drawing_;
};

} // namespace quillmere
