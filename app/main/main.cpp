// Quillmere: the menu-bar application.
#include "app/base/Alert.h"
#include "app/base/AppPaths.h"
#include "app/base/HanFaces.h"
#include "app/base/Localization.h"
#include "app/base/TerminationSignals.h"
#include "app/main/AppDelegate.h"
#include "app/main/HeadlessStart.h"
#include "app/main/SingleInstance.h"
#include "app/main/StartMigration.h"
#include "app/selftest/SelfTest.h"
#include "core/history/LegacyMigration.h"
#include "platform/desktop/DisplayLoss.h"
#include "platform/desktop/Session.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include <malloc.h>

namespace {

using namespace quillmere;

// The files named on the command line, as absolute paths: the running copy
// that may receive them works in another folder.
QStringList commandLineFiles(const QStringList& arguments)
{
    QStringList files;
    for (qsizetype index = 1; index < arguments.size(); ++index)
        if (!arguments[index].startsWith(QStringLiteral("-")))
            files << QDir::current().absoluteFilePath(arguments[index]);
    return files;
}

std::vector<std::filesystem::path> filePaths(const QStringList& files)
{
    std::vector<std::filesystem::path> result;
    for (const QString& file : files)
        result.emplace_back(file.toStdString());
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    // Big pictures come and go all the time (captures, thumbnails, text
    // recognition). Left to itself the allocator then raises its thresholds
    // and keeps up to twice the largest picture freed at the top of each
    // thread's heap for good, which a resting app would hold on to.
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 1 << 20);
    QStringList rawArguments;
    for (int index = 0; index < argc; ++index)
        rawArguments << QString::fromLocal8Bit(argv[index]);
    // A self-test run catches them itself, to put back what it changed.
    if (!SelfTest::isRequested(rawArguments))
        TerminationSignals::install();
    // The platform is chosen before the application object exists.
    chooseHeadlessWithoutDisplay(Bundle::main());
    desktop::session::chooseQtPlatform();

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    logging::open(true);
    HanFaces::follow(Localization::shared());

    SelfTest::runIfRequested(QApplication::arguments());

    // Until launch, a request to end closes the start's alerts and ends the
    // process unlaunched; afterwards it quits the run loop. Losing the
    // display is such a request too.
    bool endRequested = false;
    const auto requestEnd = [&endRequested] {
        endRequested = true;
        Alert::abortModal();
        QCoreApplication::quit();
    };
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, requestEnd);
    desktop::DisplayLoss displayLoss;
    QObject::connect(&displayLoss, &desktop::DisplayLoss::lost, requestEnd);

    const QStringList files = commandLineFiles(QApplication::arguments());
    const std::string identifier = Bundle::main().identifier().value_or(std::string(LegacyMigration::newID));
    SingleInstance instance(SingleInstance::runtimeFolder(), identifier, paths::executable().value_or(""));
    if (instance.start(files) == SingleInstance::Role::forwarded)
        return 0;

    if (!migrateIfNeeded(MigrationSetup::standard()))
        return 1;
    // Earlier versions, or the earlier product's folder moved in, may have
    // left it open to others.
    AppPaths::keepDataFolderPrivate();
    if (endRequested)
        return 0;

    AppDelegate delegate;
    delegate.setOtherCopies(instance.takeOtherCopies());
    delegate.setRelaunch([&instance](const QStringList& arguments) { return instance.relaunch(arguments); });
    QObject::connect(&instance, &SingleInstance::reopenRequested, &delegate, [&delegate] {
        delegate.applicationShouldHandleReopen(false);
    });
    QObject::connect(&instance, &SingleInstance::filesOpened, &delegate, [&delegate](const QStringList& opened) {
        delegate.openFiles(filePaths(opened));
    });
    QObject::connect(&instance, &SingleInstance::quitRequested, &app, &QCoreApplication::quit);
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &delegate, [&delegate](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            delegate.applicationDidBecomeActive();
    });
    QTimer::singleShot(0, &delegate, [&] {
        if (endRequested)
            return;
        delegate.applicationDidFinishLaunching();
        if (!files.isEmpty())
            delegate.openFiles(filePaths(files));
    });
    // The app lives in its menu bar item: no window keeps it running.
    return QApplication::exec();
}
