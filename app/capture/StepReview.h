#pragma once

#include "core/support/ImageCodec.h"
#include "core/support/Uuid.h"

#include <QWidget>

#include <map>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace quillmere {

class Spinner;
class StepCapture;

// The picture of one step, 124 × 78 points, decoded small on a worker the
// first time it is shown; a PNG that cannot be read leaves it empty.
class StepThumbnail final : public QWidget {
    Q_OBJECT
public:
    StepThumbnail(std::optional<image::Bytes> png, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {124, 78}; }
    const QImage& thumbnail() const { return thumbnail_; }
    bool loaded() const { return loaded_; }

signals:
    void finishedLoading();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<image::Bytes> png_;
    QImage thumbnail_;
    bool started_ = false;
    bool loaded_ = false;
};

// One step of the list: number, picture, caption and its three buttons.
class StepRow final : public QWidget {
    Q_OBJECT
public:
    StepRow(StepCapture& steps, const Uuid& id, std::optional<image::Bytes> png, QWidget* parent = nullptr);
    const Uuid& id() const { return id_; }
    // The position and caption now in the draft.
    void update(int index, int count, const std::string& caption);
    void retranslate();

    QLabel* number() const { return number_; }
    StepThumbnail* thumbnail() const { return thumbnail_; }
    QLineEdit* caption() const { return caption_; }
    QToolButton* moveUp() const { return up_; }
    QToolButton* moveDown() const { return down_; }
    QToolButton* remove() const { return remove_; }

private:
    StepCapture& steps_;
    Uuid id_;
    QLabel* number_;
    StepThumbnail* thumbnail_;
    QLineEdit* caption_;
    QToolButton* up_;
    QToolButton* down_;
    QToolButton* remove_;
};

// The review window's content: the steps of the controller's draft, in
// order, and the two exports. It keeps no copy of the steps; every edit
// goes to the draft, and the rows follow it in place.
class StepReview final : public QWidget {
    Q_OBJECT
public:
    StepReview(StepCapture& steps, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {680, 480}; }
    QSize minimumSizeHint() const override { return {540, 300}; }
    void retranslate();

    // What the main area shows.
    enum class Showing { preparing, empty, list };
    Showing showing() const;
    // The rows in list order.
    std::vector<StepRow*> rows() const;
    QPushButton* exportMarkdown() const { return markdown_; }
    QPushButton* exportPng() const { return png_; }
    QWidget* bottomBar() const { return bar_; }
    Spinner* exportSpinner() const { return exportSpinner_; }
    QLabel* placeholder() const { return empty_; }

private:
    void refresh();
    void syncRows();

    StepCapture& steps_;
    QStackedWidget* main_;
    QLabel* preparing_;
    QLabel* empty_;
    QWidget* list_;
    QVBoxLayout* rowsLayout_;
    std::map<Uuid, StepRow*> rows_;
    QWidget* bar_;
    Spinner* exportSpinner_;
    QPushButton* markdown_;
    QPushButton* png_;
};

} // namespace quillmere
