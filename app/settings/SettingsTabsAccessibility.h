#pragma once

namespace quillmere {

// Shows the settings window's tab row to assistive tools as a tab list:
// each tab a page tab, selected while its page shows, whose press action
// shows its page. Installed once.
void installSettingsTabsAccessibility();

} // namespace quillmere
