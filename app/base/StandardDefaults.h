#pragma once

#include "platform/foundation/UserDefaults.h"

namespace quillmere {

// The identifier of the application, which names its preferences domain.
inline constexpr const char* kApplicationIdentifier = "app.quillmere.Quillmere";

// The application's standard user defaults: its own domain, one handle for
// the whole process.
UserDefaults& standardUserDefaults();

} // namespace quillmere
