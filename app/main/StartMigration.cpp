#include "app/main/StartMigration.h"

#include "app/base/Alert.h"
#include "app/base/L.h"
#include "app/base/StandardDefaults.h"
#include "app/main/FolderCopy.h"
#include "app/main/SingleInstance.h"
#include "platform/desktop/Backend.h"
#include "platform/desktop/Workspace.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <system_error>

namespace quillmere {

namespace {

UserDefaults& earlierDomain()
{
    static UserDefaults domain{std::string(LegacyMigration::oldID)};
    return domain;
}

void showAlert(const QString& message, const QString& information)
{
    Alert alert;
    alert.messageText = message;
    alert.informativeText = information;
    alert.runModal();
}

} // namespace

MigrationSetup MigrationSetup::standard()
{
    MigrationSetup setup;
    setup.bundleIdentifier = Bundle::main().identifier();
    setup.support = paths::applicationSupport();
    setup.oldDomain = &earlierDomain();
    setup.newDomain = &standardUserDefaults();
    setup.oldAppRunning = marlindRunning;
    setup.copy = copyFolderTree;
    return setup;
}

bool marlindRunning()
{
    if (desktop::backend() == desktop::Backend::sim) {
        for (const auto& application : desktop::Workspace::shared().runningApplications())
            if (application.bundleIdentifier == LegacyMigration::oldID)
                return true;
        return false;
    }
    return SingleInstance::isHeld(SingleInstance::runtimeFolder(), LegacyMigration::oldID);
}

QString migrationFailureReason(const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const LegacyMigration::Error*>(&error)) {
        if (failure->failure() == LegacyMigration::Failure::oldAppRunning)
            return L("Quit Marlind, then open Quillmere again. Your original data is unchanged.");
        if (failure->failure() == LegacyMigration::Failure::incompleteDestination)
            return L("The Quillmere folder in Application Support contains files but no readable history. Back up the folder, move it aside, then reopen Quillmere. Your original data is unchanged.");
    }
    return L("Your original data is unchanged. Check available storage and folder permissions, then reopen Quillmere to retry.");
}

bool migrateIfNeeded(const MigrationSetup& setup)
{
    if (setup.bundleIdentifier != LegacyMigration::newID)
        return true;
    try {
        if (!setup.support)
            throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), "No Application Support folder");
        std::filesystem::create_directories(*setup.support);
        // Permissions belong to the session here, not to the program, so a
        // move leaves nothing to grant again.
        LegacyMigration::run(*setup.support, *setup.oldDomain, *setup.newDomain, setup.oldAppRunning, setup.copy);
        return true;
    } catch (const std::exception& error) {
        const logging::Logger log(LegacyMigration::newID, "Migration");
        log.error("Migration failed (code " + std::to_string(LegacyMigration::errorCode(error)) + ")");
        showAlert(L("Quillmere could not finish transferring your data."), migrationFailureReason(error));
        return false;
    }
}

} // namespace quillmere
