#include "app/watermark/HeifPicture.h"

#include <libheif/heif.h>

#include <array>
#include <fstream>
#include <memory>

namespace quillmere::HeifPicture {

namespace {

struct ContextFree {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleRelease {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageRelease {
    void operator()(heif_image* image) const { heif_image_release(image); }
};

// Refuses anything above this side before decoding, as a guard against
// headers that promise huge pictures.
constexpr std::uint32_t kMaxSide = 16384;

} // namespace

bool recognizes(const std::filesystem::path& file)
{
    std::array<char, 32> head{};
    std::ifstream in(file, std::ios::binary);
    in.read(head.data(), head.size());
    const auto count = in.gcount();
    if (count < 12)
        return false;
    return heif_check_filetype(reinterpret_cast<const std::uint8_t*>(head.data()), static_cast<int>(count))
        == heif_filetype_yes_supported;
}

QImage read(const std::filesystem::path& file, long long maxPixels)
{
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        return {};
    heif_context_set_maximum_image_size_limit(context.get(), static_cast<int>(kMaxSide));
    if (heif_context_read_from_file(context.get(), file.c_str(), nullptr).code != heif_error_Ok)
        return {};

    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image_handle, HandleRelease> handle(rawHandle);
    const long long declared = static_cast<long long>(heif_image_handle_get_width(handle.get()))
        * heif_image_handle_get_height(handle.get());
    if (declared <= 0 || declared > maxPixels)
        return {};

    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
        != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, ImageRelease> image(rawImage);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* pixels = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!pixels || width <= 0 || height <= 0)
        return {};
    // The decoder's buffer goes with the image: copy it out.
    return QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy();
}

} // namespace quillmere::HeifPicture
