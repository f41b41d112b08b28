#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <string>

class QLabel;

namespace quillmere {

class Localization;

// A capsule button of the filter row: a symbol and a title (translated by
// the caller); semibold accent text on a faint accent capsule when selected.
class FilterChip final : public QAbstractButton {
    Q_OBJECT
public:
    FilterChip(const QString& title, std::string systemImage, bool selected, QWidget* parent = nullptr);

    bool selected() const { return selected_; }
    void setSelected(bool selected);
    const std::string& systemImage() const { return systemImage_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont chipFont() const;

    std::string systemImage_;
    bool selected_;
};

// A key of the footer with its meaning: the keys in semibold, then the
// English label translated.
class KeyHint final : public QWidget {
    Q_OBJECT
public:
    KeyHint(const QString& keys, std::string label, Localization& localization, QWidget* parent = nullptr);

    QLabel* keys() const { return keys_; }
    QLabel* label() const { return label_; }

private:
    QLabel* keys_;
    QLabel* label_;
};

// Shown instead of an empty list: nothing copied yet, or no match for the
// search or filter.
class EmptyHistory final : public QWidget {
    Q_OBJECT
public:
    explicit EmptyHistory(bool searching, Localization& localization, QWidget* parent = nullptr);

    bool searching() const { return searching_; }
    void setSearching(bool searching);

    QLabel* symbol() const { return symbol_; }
    QLabel* headline() const { return headline_; }
    QLabel* explanation() const { return explanation_; }

private:
    void retitle();

    Localization& localization_;
    bool searching_;
    QLabel* symbol_;
    QLabel* headline_;
    QLabel* explanation_;
};

} // namespace quillmere
