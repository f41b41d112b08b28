#pragma once

#include <QLocale>
#include <QString>

#include <functional>

class QWidget;

namespace quillmere {

class Localization;

// Makes a window follow the interface language: it gets the language's
// locale now and, at every change, the new locale and a call of `retitle`,
// which redoes its texts. The link ends with the window.
namespace QuillmereLocale {

// The locale of a language code; the system's for the empty code.
QLocale locale(const QString& language);

void apply(QWidget* window, std::function<void()> retitle);
void apply(QWidget* window, Localization& localization, std::function<void()> retitle);

} // namespace QuillmereLocale
} // namespace quillmere
