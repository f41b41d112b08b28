#pragma once

#include "app/clipboard/CollectionMenus.h"
#include "core/history/ClipFilter.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLineEdit;
class QMenu;
class QPushButton;
class QHBoxLayout;
class QStackedWidget;

namespace quillmere {

class ClipListView;
class ClipPreview;
class ClipboardViewModel;
class EmptyHistory;
class FilterChip;
class KeyHint;
class Localization;

// The content of the history list panel: search field and filter chips on
// top, a notice while recording is paused, the list beside a preview of
// the selected clip, and a footer of key hints. It shows one view model
// and writes back only through it; the panel handles the keys.
class ClipboardView final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize fixedSize{760, 480};

    ClipboardView(ClipboardViewModel& model, Localization& localization, QWidget* parent = nullptr);
    ~ClipboardView() override;

    // A filter's chip title, translated, and its symbol.
    static QString filterTitle(ClipFilter filter, Localization& localization);
    static const char* filterSymbol(ClipFilter filter);

    QLineEdit* searchField() const { return search_; }
    const std::vector<FilterChip*>& filterChips() const { return filterChips_; }
    const std::vector<FilterChip*>& collectionChips() const { return collectionChips_; }
    QWidget* collectionDivider() const { return collectionDivider_; }
    QWidget* pausedBar() const { return pausedBar_; }
    QPushButton* resumeButton() const { return resume_; }
    ClipListView* list() const { return list_; }
    EmptyHistory* emptyHistory() const { return empty_; }
    // Shown while a clip is selected.
    ClipPreview* preview() const { return preview_; }
    QPushButton* allowDirectPaste() const { return allowDirectPaste_; }
    const std::vector<KeyHint*>& keyHints() const { return hints_; }
    // The context menu of a collection's chip, as it opens.
    std::unique_ptr<QMenu> chipMenuFor(std::size_t collection, NamePrompt prompt = {});

    // The preview follows the selection one event-loop turn later; this
    // brings it up to date now (tests).
    void settlePreview();

private:
    QWidget* makeHeader();
    QWidget* makePausedBar();
    QWidget* makeFooter();
    void rebuildChips();
    void followQuery();
    void followItems();
    void followPaused();
    void followDirectPaste();
    void showDirectPaste(bool wanted);
    void schedulePreview();
    void retitle();

    ClipboardViewModel& model_;
    Localization& localization_;
    QLineEdit* search_ = nullptr;
    QHBoxLayout* chipsRow_ = nullptr;
    std::vector<FilterChip*> filterChips_;
    std::vector<FilterChip*> collectionChips_;
    QWidget* collectionDivider_ = nullptr;
    QWidget* pausedBar_ = nullptr;
    QPushButton* resume_ = nullptr;
    QStackedWidget* listColumn_ = nullptr;
    ClipListView* list_ = nullptr;
    EmptyHistory* empty_ = nullptr;
    QStackedWidget* previewColumn_ = nullptr;
    ClipPreview* preview_ = nullptr;
    QHBoxLayout* footerRow_ = nullptr;
    QPushButton* allowDirectPaste_ = nullptr;
    std::vector<KeyHint*> hints_;
    bool previewPending_ = false;
};

} // namespace quillmere
