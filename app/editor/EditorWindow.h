#pragma once

#include <QWidget>

#include <functional>

namespace quillmere {

// The editor's top-level window: it stays alive when closed and tells its
// controller each time it closes.
class EditorWindow final : public QWidget {
public:
    explicit EditorWindow(std::function<void()> closed);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> closed_;
};

} // namespace quillmere
