#pragma once

#include <QObject>

#include <functional>

namespace quillmere {

// Runs `then` each time this app becomes the front application, for as long
// as `context` lives. Nothing polls: the workspace tells.
void whenAppBecomesActive(QObject* context, std::function<void()> then);

} // namespace quillmere
