#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>

namespace quillmere::testing {

// Answers the app's alerts as a person would: whenever one is on screen,
// `answer` sees it and clicks one of its buttons.
class AlertAnswerer {
public:
    using Answer = std::function<void(QMessageBox&)>;

    explicit AlertAnswerer(Answer answer) : answer_(std::move(answer))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == last_)
                return;
            last_ = box;
            ++count_;
            answer_(*box);
        });
        timer_.start();
    }

    // Clicks the button with that title.
    static Answer clicking(const QString& title)
    {
        return [title](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons())
                if (button->text() == title) {
                    button->click();
                    return;
                }
        };
    }

    int count() const { return count_; }

private:
    Answer answer_;
    QTimer timer_;
    QMessageBox* last_ = nullptr;
    int count_ = 0;
};

} // namespace quillmere::testing
