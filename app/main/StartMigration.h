#pragma once

#include "app/main/LegacyMigration.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quillmere {

class UserDefaults;

// What the start's migration works with. standard() is the app's own: the
// main bundle's identifier, Application Support, both preference domains
// and whether Marlind runs.
struct MigrationSetup {
    std::optional<std::string> bundleIdentifier;
    // Nothing when the account has no Application Support folder.
    std::optional<std::filesystem::path> support;
    UserDefaults* oldDomain = nullptr;
    UserDefaults* newDomain = nullptr;
    std::function<bool()> oldAppRunning;
    LegacyMigration::CopyFunction copy;

    static MigrationSetup standard();
};

// Marlind runs when the desktop lists it (simulated desktop) or when it holds
// its instance lock in the runtime folder (a real session).
bool marlindRunning();

// Moves the earlier product's data once, for the app's own identifier only,
// and tells the user about it. False when the move failed and the process
// must end with status 1: the failure is logged and shown first.
bool migrateIfNeeded(const MigrationSetup& setup);

// The informative text of the failure alert for an error.
QString migrationFailureReason(const std::exception& error);

} // namespace quillmere
