#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    quillmere::testing::isolateUserFolders();
    // Headless by default, with the project's two simulated screens, so the
    // programs run (and list their tests at build time) without a display.
    if (!std::getenv("QT_QPA_PLATFORM")) {
        const std::string platform = std::string("offscreen:configfile=") + QUILLMERE_SOURCE_DIR
            + "/resources/offscreen-screens.json";
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
