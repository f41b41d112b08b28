#include "app/base/Alert.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "tests/app/base/AlertAnswer.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

namespace quillmere {
namespace {

using testing::AlertAnswerer;

TEST(Alert, WithoutButtonsItShowsOneOkAndBringsTheAppToTheFront)
{
    auto& sim = desktop::SimDesktop::shared();
    sim.reset();
    sim.makeFront(sim.addApplication("Notes", "com.example.notes"));
    ASSERT_FALSE(sim.isSelfFront());

    QStringList shown;
    AlertAnswerer answerer([&shown](QMessageBox& box) {
        shown << box.text() << box.informativeText();
        for (QAbstractButton* button : box.buttons())
            shown << button->text();
        AlertAnswerer::clicking("OK")(box);
    });
    Alert alert;
    alert.messageText = "Something happened";
    alert.informativeText = "Here is why.";
    EXPECT_EQ(alert.runModal(), Alert::firstButtonReturn);
    EXPECT_EQ(shown, (QStringList{"Something happened", "Here is why.", "OK"}));
    EXPECT_TRUE(sim.isSelfFront());
}

TEST(Alert, ButtonsAnswerByTheirOrderAndTheCheckboxIsReported)
{
    struct Case {
        QString click;
        bool tick;
        int expected;
    };
    for (const Case& c : {Case{"Keep", false, 1000}, Case{"Discard", true, 1001}, Case{"Cancel", false, 1002}}) {
        AlertAnswerer answerer([&c](QMessageBox& box) {
            if (c.tick)
                box.checkBox()->setChecked(true);
            AlertAnswerer::clicking(c.click)(box);
        });
        Alert alert;
        alert.messageText = "Keep the changes?";
        alert.addButton("Keep");
        alert.addButton("Discard");
        alert.addButton("Cancel");
        alert.showsSuppressionButton = true;
        EXPECT_EQ(alert.runModal(), c.expected) << c.click.toStdString();
        EXPECT_EQ(alert.suppressionChecked(), c.tick) << c.click.toStdString();
    }
}

TEST(Alert, EscapeAnswersCancelAndReturnTheFirstButton)
{
    for (const auto& [key, expected] : {std::pair{Qt::Key_Escape, 1001}, std::pair{Qt::Key_Return, 1000}}) {
        AlertAnswerer answerer([key = key](QMessageBox& box) { QTest::keyClick(&box, key); });
        Alert alert;
        alert.addButton("Delete");
        alert.addButton("Cancel");
        EXPECT_EQ(alert.runModal(), expected);
    }
}

TEST(Alert, AbortEndsEveryRunningAlert)
{
    int inner = 0;
    AlertAnswerer answerer([&inner](QMessageBox&) {
        // The first alert opens a second; the abort then ends both.
        if (++inner == 1) {
            QTimer::singleShot(0, [] {
                Alert nested;
                nested.messageText = "Inner";
                EXPECT_EQ(nested.runModal(), Alert::abortResponse);
            });
        } else {
            Alert::abortModal();
        }
    });
    Alert alert;
    alert.messageText = "Outer";
    EXPECT_EQ(alert.runModal(), Alert::abortResponse);
    EXPECT_EQ(inner, 2);
}

} // namespace
} // namespace quillmere
