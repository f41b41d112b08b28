#pragma once

// What the app benchmarks share: a screenshot-like picture and a main that
// runs them headless on a private home.

#include "app/base/Localization.h"
#include "app/base/Preferences.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace quillmere::bench {

// A private folder holding a fresh settings domain over the built bundle's
// languages; removed with the object, after whatever its owner made in it.
struct BenchFolder {
    std::filesystem::path folder;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<Localization> localization;
    std::unique_ptr<Preferences> preferences;

    explicit BenchFolder(const std::string& name)
    {
        std::string pattern = "/tmp/quillmere-" + name + "-bench-XXXXXX";
        folder = ::mkdtemp(pattern.data());
        defaults = std::make_unique<UserDefaults>("app.quillmere.Quillmere", folder / "defaults");
        localization = std::make_unique<Localization>(*defaults, *Bundle::open(QUILLMERE_BUNDLE_DIR));
        preferences = std::make_unique<Preferences>(*defaults, *localization);
    }

    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// A 2880×1800 window-like picture as PNG; the variant changes its text.
inline QByteArray screenshotPng(int variant)
{
    QImage picture(2880, 1800, QImage::Format_RGB32);
    picture.fill(qRgb(246, 246, 248));
    QPainter painter(&picture);
    painter.fillRect(0, 0, 2880, 120, qRgb(228, 230, 235));
    painter.fillRect(1900, 400, 700, 500, qRgb(60, 120, 200));
    QFont font;
    font.setPixelSize(30);
    painter.setFont(font);
    for (int row = 0; row < 36; ++row)
        painter.drawText(580, 200 + row * 44, QString("Invoice %1 — total %2 USD").arg(variant * 100 + row).arg(row * 137));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// `teardown` runs while the application still exists.
inline int runHeadless(int argc, char** argv, const char* name, const std::function<void()>& teardown = {})
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string home = std::string("/tmp/quillmere-") + name + "-home-XXXXXX";
    ::setenv("HOME", ::mkdtemp(home.data()), 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (teardown)
        teardown();
    return 0;
}

} // namespace quillmere::bench
