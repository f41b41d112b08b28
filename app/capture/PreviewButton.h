#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace quillmere {

// One button of a preview thumbnail. `title` is a text key: the button shows
// its entry in the interface language's tables, the key itself without one.
struct PreviewButton {
    QString title;
    QString symbol;
    std::function<void()> action;
};

// The key looked up in the current interface language, itself when missing.
QString lookedUp(const QString& key);

// The quick buttons, kept apart so the owner may add one while the thumbnail
// is on screen (a link read from a code in the picture).
class PreviewExtras final : public QObject {
    Q_OBJECT
public:
    explicit PreviewExtras(std::vector<PreviewButton> quick) : quick_(std::move(quick)) {}

    const std::vector<PreviewButton>& quick() const { return quick_; }
    void append(PreviewButton button);

signals:
    void quickChanged();

private:
    std::vector<PreviewButton> quick_;
};

// What the buttons of a screenshot thumbnail do, decided by its owner.
struct PreviewActions {
    std::function<void()> copy;
    std::function<void()> save;
    std::function<void()> annotate;
    std::function<void()> pin;
    std::function<void()> close;
    std::vector<PreviewButton> quick;
};

} // namespace quillmere
