#pragma once

#include <QString>

#include <optional>
#include <string>

namespace quillmere {

// The small modal dialog that asks for a collection's name. The app comes
// to the front first; the caller waits for the answer.
namespace CollectionPrompt {

// The dialog's name field.
inline constexpr int fieldWidth = 260;
inline constexpr int fieldHeight = 24;

// The name trimmed at both ends; nothing when cancelled or left blank.
// The title comes already localised.
std::optional<std::string> ask(const QString& title, const std::string& name);

// The answer of a dialog: the text trimmed, nothing when blank.
std::optional<std::string> trimmedName(const QString& text);

} // namespace CollectionPrompt

} // namespace quillmere
