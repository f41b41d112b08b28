#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quillmere {

class PasteStackController;

// The paste stack's floating display: a capsule with the stack symbol, how
// many entries wait and what ⌘V does, and a Stop button. Follows the
// controller and the interface language live.
class PasteStackHUD : public QWidget {
    Q_OBJECT
public:
    explicit PasteStackHUD(PasteStackController& controller, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    QPushButton* stopButton() const { return stop_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    PasteStackController& controller_;
    QLabel* symbol_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QPushButton* stop_ = nullptr;
};

} // namespace quillmere
