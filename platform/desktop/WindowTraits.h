#pragma once

class QWidget;

namespace quillmere::desktop {

// A window that never makes the app the front application: clicking it or
// showing it leaves the user's application in front.
void markNonActivating(QWidget* window);
bool isNonActivating(const QWidget* window);

// A window shown on every virtual desktop. Takes effect when it is next shown.
void markOnAllDesktops(QWidget* window);
bool isOnAllDesktops(const QWidget* window);

} // namespace quillmere::desktop
