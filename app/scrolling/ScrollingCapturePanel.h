#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace quillmere {

class ScrollingCaptureState;

// The small control panel beside a scrolling capture: how much is captured,
// a hint, automatic scrolling, Cancel and Done. It keeps nothing but its
// controls and follows the state.
class ScrollingCapturePanel final : public QWidget {
    Q_OBJECT
public:
    // What the panel says for one state, in the current language.
    struct Texts {
        QString first;
        QString second;
        // The second line warns (orange) instead of hinting.
        bool warning = false;
        QString button;
        QString symbol;
        QString help;
    };
    static Texts texts(const ScrollingCaptureState& state, bool mayPostEvents);

    ScrollingCapturePanel(const ScrollingCaptureState& state, std::function<void()> onAuto,
        std::function<void()> onDone, std::function<void()> onCancel);

    QLabel* firstLine() const { return first_; }
    QLabel* secondLine() const { return second_; }
    QPushButton* autoButton() const { return auto_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* doneButton() const { return done_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    const ScrollingCaptureState& state_;
    QLabel* first_;
    QLabel* second_;
    QPushButton* auto_;
    QPushButton* cancel_;
    QPushButton* done_;
};

} // namespace quillmere
