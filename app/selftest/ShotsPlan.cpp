#include "app/selftest/ShotsPlan.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace quillmere::SelfTest::ShotsPlan {

std::optional<std::set<std::string>> pictureFilter(const QStringList& arguments)
{
    const qsizetype index = arguments.indexOf(QStringLiteral("--only"));
    if (index < 0 || index + 1 >= arguments.size())
        return std::nullopt;
    std::set<std::string> numbers;
    for (const QString& part : arguments[index + 1].split(QLatin1Char(','), Qt::SkipEmptyParts))
        numbers.insert(part.toStdString());
    return numbers;
}

bool wanted(const std::optional<std::set<std::string>>& filter, const std::string& number)
{
    return !filter || filter->contains(number);
}

namespace {

std::optional<QImage> readPage(const std::filesystem::path& file, qint64 budget)
{
    QFile source(QString::fromStdString(file.string()));
    if (!source.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&source);
    const QSize size = reader.size();
    // The header's size comes first: a huge page is refused before its pixels are.
    if (!size.isValid() || qint64(size.width()) * size.height() > budget)
        return std::nullopt;
    reader.setAllocationLimit(int(std::min<qint64>(budget * 8 / (1024 * 1024) + 1, 4096)));
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    return picture;
}

} // namespace

std::optional<Pages> readPages(const std::filesystem::path& folder, qint64 budget)
{
    std::array<QImage, pageNames.size()> read;
    for (std::size_t index = 0; index < pageNames.size(); ++index) {
        auto page = readPage(folder / (std::string(pageNames[index]) + ".png"), budget);
        if (!page)
            return std::nullopt;
        read[index] = std::move(*page);
    }
    return Pages{read[0], read[1], read[2], read[3], read[4]};
}

std::vector<int> scrollOffsets(int pageHeight, int viewHeight, int step)
{
    std::vector<int> offsets;
    if (step <= 0 || viewHeight <= 0)
        return offsets;
    for (int offset = 0; offset <= pageHeight - viewHeight; offset += step)
        offsets.push_back(offset);
    return offsets;
}

desktop::Rect ownArea(const std::vector<OwnWindow>& windows, const desktop::Rect& screenFrame,
                      const desktop::Rect& visibleFrame)
{
    constexpr double kMargin = 40;
    std::optional<desktop::Rect> around;
    for (const OwnWindow& window : windows) {
        if (!window.visible || window.statusBar || window.frame.size.height >= screenFrame.size.height - kMargin)
            continue;
        const desktop::Rect& f = window.frame;
        const bool onScreen = f.maxX() > screenFrame.minX() && f.minX() < screenFrame.maxX()
                              && f.maxY() > screenFrame.minY() && f.minY() < screenFrame.maxY();
        if (!onScreen)
            continue;
        if (!around) {
            around = f;
            continue;
        }
        const double minX = std::min(around->minX(), f.minX());
        const double minY = std::min(around->minY(), f.minY());
        const double maxX = std::max(around->maxX(), f.maxX());
        const double maxY = std::max(around->maxY(), f.maxY());
        around = desktop::Rect{{minX, minY}, {maxX - minX, maxY - minY}};
    }
    if (!around)
        return visibleFrame;
    const double minX = std::floor(std::max(around->minX() - kMargin, screenFrame.minX()));
    const double minY = std::floor(std::max(around->minY() - kMargin, screenFrame.minY()));
    const double maxX = std::ceil(std::min(around->maxX() + kMargin, screenFrame.maxX()));
    const double maxY = std::ceil(std::min(around->maxY() + kMargin, screenFrame.maxY()));
    return desktop::Rect{{minX, minY}, {maxX - minX, maxY - minY}};
}

} // namespace quillmere::SelfTest::ShotsPlan
