#pragma once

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

// The row of key hints, each a key on a faint tile and its meaning.
class ShelfHints final : public QWidget {
    Q_OBJECT
public:
    explicit ShelfHints(QWidget* parent = nullptr);
    void setHints(std::vector<ShelfHint> hints);
    const std::vector<ShelfHint>& hints() const { return hints_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double rowWidth() const;

    std::vector<ShelfHint> hints_;
};

} // namespace quillmere
