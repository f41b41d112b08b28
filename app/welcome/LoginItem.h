#pragma once

namespace quillmere::LoginItem {

// Whether the app is registered to start at login.
bool enabled();
// Registers or unregisters the app; a failure is logged as
// "Login item: <reason>" and otherwise ignored, so the switch shows the
// real state at its next refresh.
void set(bool enabled);

} // namespace quillmere::LoginItem
