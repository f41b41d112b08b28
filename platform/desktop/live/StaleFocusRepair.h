#pragma once

#include <QAbstractNativeEventFilter>

namespace quillmere::desktop::live {

// Qt keeps a window that lost the X focus as its focus window for 400 ms,
// in case the focus comes straight back. A window of ours hidden and shown
// again within that time (a panel closed by a paste and summoned again) is
// focused by X while Qt sees no change: the widget never becomes the
// active window, so it reads as inactive and its search field gets no
// keys. After each FocusIn Qt has handled, this makes the widget of Qt's
// focus window the active one where Qt left it otherwise.
class StaleFocusRepair final : public QAbstractNativeEventFilter {
public:
    StaleFocusRepair();
    ~StaleFocusRepair() override;
    StaleFocusRepair(const StaleFocusRepair&) = delete;
    StaleFocusRepair& operator=(const StaleFocusRepair&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};

} // namespace quillmere::desktop::live
