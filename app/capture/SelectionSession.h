#pragma once

#include "app/capture/Selection.h"
#include "app/capture/SelectionKeys.h"
#include "app/capture/SelectionView.h"
#include "core/capture/LastArea.h"
#include "core/capture/ScreenColor.h"
#include "platform/desktop/PointerGrab.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillmere {

namespace desktop {
class LocalKeyMonitor;
}

class SelectionSession;

// One full-screen window of the overlay, over one screen, holding its view.
class SelectionWindow final : public QWidget {
    Q_OBJECT
public:
    SelectionWindow(const desktop::ScreenShot& shot, std::vector<SelectionView::Target> targets, SelectionSession* session);
    SelectionView* selectionView() const { return view_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SelectionView* view_;
};

// The overlay in which the user chooses what to capture, over pictures of
// the screens frozen a moment before. Owns the windows, the keyboard, the
// mode and the result, which it hands over once, on a later turn of the
// event loop.
class SelectionSession final : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(Selection)>;
    struct ResolvedLastArea {
        int window = 0;
        Rect rect;
    };

    // targets: other applications' windows, front to back, in global points.
    SelectionSession(std::vector<desktop::ScreenShot> shots, const std::vector<desktop::WindowInfo>& targets,
        SelectionMode mode, bool allowsWindows, QString prompt, std::optional<LastArea> lastArea, Completion completion);
    ~SelectionSession() override;

    // Shows the overlay and takes the keyboard and the pointer, so no key or
    // click reaches another client while it is up (the pointer works even
    // when another client holds the keyboard).
    void begin();
    // Ends the session; only the first call delivers.
    void finish(Selection selection);
    void compare(const ScreenColor& colour);

    SelectionMode mode() const { return mode_; }
    const std::optional<ScreenColor>& reference() const { return reference_; }
    bool allowsWindows() const { return allowsWindows_; }
    const QString& prompt() const { return prompt_; }
    const std::optional<ResolvedLastArea>& lastArea() const { return lastArea_; }
    bool isFinished() const { return finished_; }
    // Whether the keyboard and pointer grabs succeeded when the overlay opened.
    bool hasKeyboard() const { return hasKeyboard_; }
    bool hasPointer() const { return pointerGrab_.held(); }

    std::vector<SelectionView*> viewsForTesting() const;
    std::vector<SelectionWindow*> windowsForTesting() const;

    // The views call these; the other views forget their state.
    void pressed(const SelectionView* view);

private:
    void grabInput(SelectionWindow* window, int attempts);
    bool handleKey(const desktop::KeyEvent& key);
    void setMode(SelectionMode mode, bool clearReference);
    void copy(const QString& text);
    SelectionWindow* windowUnderPointer() const;
    void refreshViews(bool hover);

    std::vector<QPointer<SelectionWindow>> windows_;
    std::unique_ptr<desktop::LocalKeyMonitor> keyMonitor_;
    bool finished_ = false;
    bool cursorPushed_ = false;
    bool hasKeyboard_ = false;
    // Let go on every way out, the session's own end included.
    desktop::PointerGrab pointerGrab_;
    Completion completion_;
    SelectionMode mode_;
    std::optional<ScreenColor> reference_;
    bool allowsWindows_;
    QString prompt_;
    std::optional<ResolvedLastArea> lastArea_;
};

} // namespace quillmere
