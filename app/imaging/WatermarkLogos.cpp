#include "app/imaging/WatermarkLogos.h"

#include "app/base/AppPaths.h"
#include "app/imaging/LogoPicture.h"
#include "app/kit/BitmapImage.h"
#include "core/support/ImageCodec.h"
#include "core/support/Uuid.h"
#include "platform/foundation/AtomicFile.h"

#include <QImageReader>
#include <QString>

#include <map>
#include <mutex>
#include <string_view>
#include <system_error>

namespace quillmere::WatermarkLogos {

namespace {

constexpr std::string_view kPrefix = "logo-";

// The one lock of the logo store: it guards the cache only, never a file.
struct Cache {
    std::mutex lock;
    std::map<std::string, QImage, std::less<>> pictures;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

void remember(const std::string& name, const QImage& picture)
{
    const std::lock_guard guard(cache().lock);
    cache().pictures.insert_or_assign(name, picture);
}

void forget(const std::string& name)
{
    const std::lock_guard guard(cache().lock);
    cache().pictures.erase(name);
}

std::optional<image::Bytes> pngData(const QImage& picture)
{
    const Bitmap bitmap = toBitmap(picture);
    if (bitmap.empty())
        return std::nullopt;
    return image::encodePng(bitmap);
}

} // namespace

std::optional<std::filesystem::path> folder()
{
    try {
        return AppPaths::dataFolder() / "Watermarks";
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QImage> image(const std::string& name)
{
    {
        const std::lock_guard guard(cache().lock);
        if (const auto found = cache().pictures.find(name); found != cache().pictures.end())
            return found->second;
    }
    // No path outside the folder is ever read.
    if (name.empty() || name.find('/') != std::string::npos)
        return std::nullopt;
    const auto directory = folder();
    if (!directory)
        return std::nullopt;
    QImageReader reader(QString::fromStdString((*directory / name).string()));
    const QSize size = reader.size();
    if (size.isValid() && static_cast<long long>(size.width()) * size.height() > LogoPicture::maxSourcePixels)
        return std::nullopt;
    const QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    remember(name, picture);
    return picture;
}

std::optional<std::string> store(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    const auto data = pngData(picture);
    const auto directory = folder();
    if (!data || !directory)
        return std::nullopt;
    const std::string name = std::string(kPrefix) + Uuid::random().string() + ".png";
    try {
        AppPaths::createFolder(*directory);
        writeFileAtomically(*directory / name,
                            std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    remember(name, picture);
    return name;
}

std::optional<std::string> importFile(const std::filesystem::path& file)
{
    const QImage picture = LogoPicture::read(file, maxImportSide);
    if (picture.isNull())
        return std::nullopt;
    return store(picture);
}

void removeUnused(const std::set<std::string>& keeping)
{
    const auto directory = folder();
    if (!directory)
        return;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(*directory, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.starts_with(kPrefix) || keeping.contains(name))
            continue;
        std::error_code ignored;
        std::filesystem::remove(entry->path(), ignored);
        forget(name);
    }
}

} // namespace quillmere::WatermarkLogos
