#pragma once

#include "app/base/Preferences.h"
#include "app/base/ShortcutCenter.h"
#include "app/settings/ConfigImportView.h"
#include "app/settings/ConfigPacks.h"
#include "platform/desktop/sim/SimDesktop.h"
#include "tests/app/base/ShellFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <memory>

namespace quillmere::testing {

// Answers the modal windows that come up, in order: each answer gets the
// next new one. Alerts are also recorded.
class ModalScript {
public:
    using Answer = std::function<void(QWidget*)>;

    struct Seen {
        QString text;
        QString informative;
    };

    ModalScript()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    ModalScript& then(Answer answer)
    {
        answers_.push_back(std::move(answer));
        return *this;
    }

    // The panel saves or opens this path.
    static Answer choosing(const std::filesystem::path& path)
    {
        return [path](QWidget* modal) {
            auto* panel = qobject_cast<QFileDialog*>(modal);
            ASSERT_TRUE(panel) << "expected a file panel";
            auto* name = panel->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(name);
            name->setText(QString::fromStdString(path.string()));
            static_cast<QDialog*>(panel)->accept();
        };
    }
    static Answer cancelling()
    {
        return [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); };
    }
    // The alert's button of that title; the first button for an empty one.
    static Answer clicking(const QString& title = {})
    {
        return [title](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_TRUE(box) << "expected an alert";
            const auto buttons = box->buttons();
            for (QAbstractButton* button : buttons) {
                if (title.isEmpty() ? box->buttonRole(button) == QMessageBox::AcceptRole : button->text() == title) {
                    button->click();
                    return;
                }
            }
            ADD_FAILURE() << "no button " << title.toStdString();
        };
    }

    const std::vector<Seen>& alerts() const { return alerts_; }
    std::size_t unanswered() const { return answers_.size(); }

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        // A later window may reuse the address of one that is gone.
        if (!modal)
            last_ = nullptr;
        if (!modal || modal == last_)
            return;
        last_ = modal;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            alerts_.push_back({box->text(), box->informativeText()});
        if (answers_.empty()) {
            ADD_FAILURE() << "an unexpected modal window: " << modal->metaObject()->className();
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        answer(modal);
    }

    QTimer timer_;
    QPointer<QWidget> last_; // null again once that window is gone
    std::deque<Answer> answers_;
    std::vector<Seen> alerts_;
};

// A home and data folder of its own, fresh settings, the controller over
// them and a hot-key registry that has registered nothing yet.
struct SettingsFixture : ::testing::Test {
    TempDir root;
    ScopedEnv home{"HOME", (root.path() / "home").c_str()};
    ScopedEnv data{"XDG_DATA_HOME", (root.path() / "home/.local/share").c_str()};
    ScopedEnv desktopDir{"XDG_DESKTOP_DIR", (root.path() / "home/Desktop").c_str()};
    ScopedEnv sandbox{"APP_SANDBOX_CONTAINER_ID", nullptr};
    ShellFixture shell;
    Preferences& prefs = shell.start();
    std::unique_ptr<ShortcutCenter> center = makeCenter();
    std::unique_ptr<ConfigPacks> packs = makePacks();
    QDateTime now{QDate(2026, 5, 4), QTime(10, 0, 0)};
    int changes = 0;

    static desktop::SimDesktop& sim() { return desktop::SimDesktop::shared(); }

    std::unique_ptr<ShortcutCenter> makeCenter()
    {
        sim().reset();
        std::filesystem::create_directories(root.path() / "home/Desktop");
        auto made = std::make_unique<ShortcutCenter>(shell.defaults);
        for (ShortcutAction action : shortcut_action::available())
            made->handlers[action] = [] {};
        return made;
    }

    std::unique_ptr<ConfigPacks> makePacks()
    {
        auto made = std::make_unique<ConfigPacks>(prefs, shell.defaults);
        made->setShortcuts(center.get());
        made->setClock([this] { return now; });
        QObject::connect(made.get(), &ConfigPacks::changed, [this] { ++changes; });
        return made;
    }

    std::filesystem::path homePath() const { return root.path() / "home"; }
    std::filesystem::path backups() const { return ConfigPacks::backupsFolder(); }

    std::filesystem::path writeFile(const std::string& name, const std::string& bytes) const
    {
        const auto path = root.path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // A settings file of these parts, as another machine writes it.
    std::filesystem::path packFile(const ConfigPack& pack, const std::string& name = "Team.quillmereconfig") const
    {
        return writeFile(name, pack.data());
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs `step` while the script answers what comes up.
    static void answered(ModalScript& script, const std::function<void()>& step)
    {
        step();
        settle();
        EXPECT_EQ(script.unanswered(), 0u);
    }

    // Opens a settings file and presses its import button; the script
    // answers the note that follows.
    void importFile(const std::filesystem::path& file, ModalScript& script)
    {
        packs->open(file);
        ASSERT_TRUE(packs->window());
        auto* view = packs->window()->findChild<ConfigImportView*>();
        ASSERT_TRUE(view);
        script.then(ModalScript::clicking());
        view->importButton()->click();
        settle();
    }

    std::vector<std::string> backupNames() const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(backups(), error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace quillmere::testing
