#include "app/imaging/HeifPicture.h"

#include <libheif/heif.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <string_view>

namespace quillmere::HeifPicture {

namespace {

// libheif is opened on the first HEIC picture rather than linked: loading
// it (and its decoders) at start costs every launch of the app tens of
// milliseconds for a picture format few logos come in.
struct Library {
    decltype(&heif_context_alloc) contextAlloc = nullptr;
    decltype(&heif_context_free) contextFree = nullptr;
    decltype(&heif_context_set_maximum_image_size_limit) setSizeLimit = nullptr;
    decltype(&heif_context_read_from_file) readFromFile = nullptr;
    decltype(&heif_context_get_primary_image_handle) primaryHandle = nullptr;
    decltype(&heif_image_handle_get_width) handleWidth = nullptr;
    decltype(&heif_image_handle_get_height) handleHeight = nullptr;
    decltype(&heif_image_handle_release) handleRelease = nullptr;
    decltype(&heif_decode_image) decode = nullptr;
    decltype(&heif_image_release) imageRelease = nullptr;
    decltype(&heif_image_get_width) imageWidth = nullptr;
    decltype(&heif_image_get_height) imageHeight = nullptr;
    decltype(&heif_image_get_plane_readonly) plane = nullptr;

    // None when libheif is not installed or lacks a function.
    static const Library* shared()
    {
        static const std::unique_ptr<Library> library = open();
        return library.get();
    }

private:
    template <class Function>
    static bool find(void* handle, Function& into, const char* name)
    {
        into = reinterpret_cast<Function>(dlsym(handle, name));
        return into != nullptr;
    }

    static std::unique_ptr<Library> open()
    {
        void* handle = dlopen("libheif.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        auto library = std::make_unique<Library>();
        const bool complete = find(handle, library->contextAlloc, "heif_context_alloc")
            && find(handle, library->contextFree, "heif_context_free")
            && find(handle, library->setSizeLimit, "heif_context_set_maximum_image_size_limit")
            && find(handle, library->readFromFile, "heif_context_read_from_file")
            && find(handle, library->primaryHandle, "heif_context_get_primary_image_handle")
            && find(handle, library->handleWidth, "heif_image_handle_get_width")
            && find(handle, library->handleHeight, "heif_image_handle_get_height")
            && find(handle, library->handleRelease, "heif_image_handle_release")
            && find(handle, library->decode, "heif_decode_image")
            && find(handle, library->imageRelease, "heif_image_release")
            && find(handle, library->imageWidth, "heif_image_get_width")
            && find(handle, library->imageHeight, "heif_image_get_height")
            && find(handle, library->plane, "heif_image_get_plane_readonly");
        // The library stays loaded for the process once it served.
        if (!complete) {
            dlclose(handle);
            return nullptr;
        }
        return library;
    }
};

// Refuses anything above this side before decoding, as a guard against
// headers that promise huge pictures.
constexpr int kMaxSide = 16384;

// The brands of HEIF containers holding HEVC pictures or image collections.
constexpr std::array<std::string_view, 8> kBrands = {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"};

} // namespace

bool recognizes(const std::filesystem::path& file)
{
    std::array<char, 12> head{};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(head.data(), head.size()))
        return false;
    const std::string_view box(head.data() + 4, 4);
    const std::string_view brand(head.data() + 8, 4);
    return box == "ftyp" && std::find(kBrands.begin(), kBrands.end(), brand) != kBrands.end();
}

QImage read(const std::filesystem::path& file, long long maxPixels)
{
    const Library* heif = Library::shared();
    if (!heif)
        return {};
    const auto freeContext = [heif](heif_context* context) { heif->contextFree(context); };
    std::unique_ptr<heif_context, decltype(freeContext)> context(heif->contextAlloc(), freeContext);
    if (!context)
        return {};
    heif->setSizeLimit(context.get(), kMaxSide);
    if (heif->readFromFile(context.get(), file.c_str(), nullptr).code != heif_error_Ok)
        return {};

    heif_image_handle* rawHandle = nullptr;
    if (heif->primaryHandle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    const auto releaseHandle = [heif](heif_image_handle* handle) { heif->handleRelease(handle); };
    std::unique_ptr<heif_image_handle, decltype(releaseHandle)> handle(rawHandle, releaseHandle);
    const long long declared =
        static_cast<long long>(heif->handleWidth(handle.get())) * heif->handleHeight(handle.get());
    if (declared <= 0 || declared > maxPixels)
        return {};

    heif_image* rawImage = nullptr;
    if (heif->decode(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code
        != heif_error_Ok)
        return {};
    const auto releaseImage = [heif](heif_image* image) { heif->imageRelease(image); };
    std::unique_ptr<heif_image, decltype(releaseImage)> image(rawImage, releaseImage);
    const int width = heif->imageWidth(image.get(), heif_channel_interleaved);
    const int height = heif->imageHeight(image.get(), heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* pixels = heif->plane(image.get(), heif_channel_interleaved, &stride);
    if (!pixels || width <= 0 || height <= 0)
        return {};
    // The decoder's buffer goes with the image: copy it out.
    return QImage(pixels, width, height, stride, QImage::Format_RGBA8888).copy();
}

} // namespace quillmere::HeifPicture
