#pragma once

#include "app/base/Preferences.h"
#include "app/editor/AnnotationModel.h"
#include "tests/app/base/ShellFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace quillmere::testing {

// Fresh settings, an editor model over an 800 × 600 crop and what the
// watermark views need to be tested headless.
struct WidgetFixture : ::testing::Test {
    ShellFixture shell;
    Preferences& prefs = shell.start();
    WatermarkContext context{1.7e9, "Europe/Berlin", std::string("Ada"), std::string("Safari"), std::nullopt};
    std::unique_ptr<AnnotationModel> model = editorModel(context);

    // An editor's model over a blank 800 × 600 picture.
    static std::unique_ptr<AnnotationModel> editorModel(const WatermarkContext& context)
    {
        QImage picture(800, 600, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        return std::make_unique<AnnotationModel>(AnnotationModel::Setup{.image = picture, .watermarkContext = context});
    }

    // Lets deferred refreshes run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    WatermarkPresets presets() const { return prefs.watermarkPresets(); }
    void store(const WatermarkPresets& list)
    {
        prefs.setWatermarkPresets(list);
        settle();
    }

    // The settings as a fresh start reads them from the stored file, beside
    // the ones the views under test hold.
    struct Reread {
        UserDefaults defaults;
        std::unique_ptr<Localization> localization = ShellFixture::makeLocalization(defaults);
        Preferences preferences{defaults, *localization};
    };
    std::unique_ptr<Reread> stored() const { return std::make_unique<Reread>(shell.reader()); }
    WatermarkPresets storedPresets() const { return stored()->preferences.watermarkPresets(); }

    // The menu of a menu button, built as it opens.
    static QMenu& opened(QToolButton& button)
    {
        emit button.menu()->aboutToShow();
        return *button.menu();
    }

    // The last item of that title: a command, should a preset share its name.
    static QAction* item(QMenu& menu, const QString& title)
    {
        const QList<QAction*> actions = menu.actions();
        for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
            if ((*action)->text() == title)
                return *action;
        }
        ADD_FAILURE() << "no item " << title.toStdString();
        return nullptr;
    }

    static std::vector<QString> titles(QMenu& menu)
    {
        std::vector<QString> found;
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator())
                found.push_back(action->text());
        }
        return found;
    }

    static std::vector<std::string> names(const WatermarkPresets& list)
    {
        std::vector<std::string> found;
        for (const Watermark& preset : list.items())
            found.push_back(preset.name);
        return found;
    }
};

} // namespace quillmere::testing
