#pragma once

class QMenuBar;

namespace quillmere {

// The app's main menu: an application menu with Quit and an Edit menu with
// the standard editing commands and "Paste as Plain Text". Items go to the
// focused widget of the key window, and their key equivalents work in every
// window of the app.
namespace EditMenu {

// Builds a new main menu in the current language, replacing the previous one.
void install();

// The installed main menu; null before the first install.
QMenuBar* mainMenu();

} // namespace EditMenu

} // namespace quillmere
