#pragma once

#include "app/base/Localization.h"
#include "app/editor/AnnotationActions.h"
#include "app/editor/AnnotationModel.h"
#include "app/kit/FloatingPanel.h"
#include "app/kit/Toast.h"
#include "platform/desktop/sim/SimDesktop.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quillmere::testing {

// A picture with something to see: a grey field with a dark bar.
inline QImage samplePicture(int width = 400, int height = 200)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0xC8, 0xCC, 0xD0));
    QPainter painter(&picture);
    painter.fillRect(QRect(width / 8, height / 3, width / 2, height / 6), QColor(0x30, 0x34, 0x40));
    return picture;
}

// What an editor handed back through its callbacks.
struct ActionLog {
    std::vector<QImage> copied;
    std::vector<QImage> saved;
    std::vector<QImage> pinned;
    int closed = 0;
    int projects = 0;

    AnnotationActions actions()
    {
        AnnotationActions made;
        made.copy = [this](const QImage& picture) { copied.push_back(picture); };
        made.save = [this](const QImage& picture) { saved.push_back(picture); };
        made.pin = [this](const QImage& picture) { pinned.push_back(picture); };
        made.close = [this] { ++closed; };
        made.saveProject = [this](AnnotationModel&) { ++projects; };
        return made;
    }
};

inline void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

inline QString toastText()
{
    FloatingPanel* panel = Toast::current();
    return panel ? panel->findChild<QLabel*>("message")->text() : QString();
}

inline void dropToast()
{
    if (FloatingPanel* panel = Toast::current())
        panel->orderOut();
    settle();
}

// The shared language for one test, put back afterwards.
struct LanguageScope {
    std::string before = Localization::shared().currentLanguage();
    explicit LanguageScope(const std::string& code)
    {
        Localization::shared().setCurrentLanguage(code);
        Localization::shared().postChanged();
    }
    ~LanguageScope()
    {
        Localization::shared().setCurrentLanguage(before);
        Localization::shared().postChanged();
    }
};

// Every test starts on the simulated desktop with fresh shared settings.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktop::SimDesktop::shared().reset();
        Toast::setTiming({std::chrono::milliseconds(60000), std::chrono::milliseconds(10)});
    }
    void TearDown() override { dropToast(); }

    static std::shared_ptr<AnnotationModel> makeModel(QImage picture = samplePicture(), double scale = 1,
                                                      AnnotationModel::Readers readers = {})
    {
        AnnotationModel::Setup setup;
        setup.image = std::move(picture);
        setup.scale = scale;
        setup.watermarkContext = WatermarkContext{1.7e9, "Europe/Berlin", std::nullopt, std::nullopt, std::nullopt};
        setup.readers = std::move(readers);
        return std::make_shared<AnnotationModel>(std::move(setup));
    }
};

} // namespace quillmere::testing
