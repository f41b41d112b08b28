#pragma once

#include "core/history/LegacyMigration.h"
#include "platform/foundation/UserDefaults.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The one-time move of the earlier product's data folder ("Marlind") and
// preferences over to this application ("Quillmere"). The earlier product's
// own data is never changed, and a move cut short at any point leaves either
// nothing or a complete copy in place.
namespace quillmere::LegacyMigration {

// Holds true in this application's domain once the move is done.
inline constexpr std::string_view markerKey = "migration.quillmere.v1";

enum class Failure {
    preferences = 0,
    oldAppRunning = 1,
    invalidDirectory = 2,
    incompleteDestination = 3,
};

// A failure of the move itself; file-system errors arrive as std::system_error.
class Error : public std::exception {
public:
    explicit Error(Failure failure) : failure_(failure) {}
    Failure failure() const { return failure_; }
    // The case's position.
    int code() const { return static_cast<int>(failure_); }
    const char* what() const noexcept override;

private:
    Failure failure_;
};

// The numeric code an error reports: a failure's position, a file-system
// error's own number, -1 for anything else.
int errorCode(const std::exception& error);

using CopyFunction = std::function<void(const std::filesystem::path& source, const std::filesystem::path& destination)>;

// Moves the folder and the preferences once. False when it was already done
// or there was nothing to move; true when the earlier data folder existed or
// its domain held any value. Throws Error or std::system_error.
bool run(const std::filesystem::path& support, UserDefaults& oldDomain, UserDefaults& newDomain,
         const std::function<bool()>& oldAppRunning, const CopyFunction& copy);

// Removes the temporary folders of attempts whose process has gone.
void removeInterruptedCopies(const std::filesystem::path& support);

// The name a preference key of the earlier product has here.
std::string preferenceKey(std::string_view key);

} // namespace quillmere::LegacyMigration
