#include "platform/media/GifWriter.h"

#include <gif_lib.h>
#include <libimagequant.h>
#include <omp.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace quillmere::media {
namespace {

std::filesystem::path asideName(const std::filesystem::path& target)
{
    std::random_device random;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.part", static_cast<unsigned>(random()));
    return target.parent_path() / ("." + target.filename().string() + suffix);
}

struct LiqAttr {
    liq_attr* p = liq_attr_create();
    ~LiqAttr() { liq_attr_destroy(p); }
};
struct LiqImage {
    liq_image* p = nullptr;
    ~LiqImage() { liq_image_destroy(p); }
};
struct LiqResult {
    liq_result* p = nullptr;
    ~LiqResult() { liq_result_destroy(p); }
};
struct ColorMap {
    ColorMapObject* p = nullptr;
    ~ColorMap() { GifFreeMapObject(p); }
};

} // namespace

struct GifWriter::State {
    std::filesystem::path target;
    std::filesystem::path aside;
    int width = 0;
    int height = 0;
    Options options;
    GifFileType* gif = nullptr;
    int frames = 0;
    bool done = false;

    ~State()
    {
        if (gif) {
            int error = 0;
            EGifCloseFile(gif, &error);
        }
        if (!done) {
            std::error_code ignored;
            std::filesystem::remove(aside, ignored);
        }
    }

    [[noreturn]] void fail(const char* what) { throw GifWriteError(what); }
};

GifWriter::GifWriter(std::filesystem::path target, int width, int height, Options options)
    : state_(std::make_unique<State>())
{
    State& s = *state_;
    // libimagequant's OpenMP teams spin on a busy machine and take several
    // times longer than one thread (9 s against 3 s for a 10 s movie).
    omp_set_num_threads(1);
    s.target = std::move(target);
    s.width = width;
    s.height = height;
    s.options = options;
    if (width < 1 || height < 1 || width > 65535 || height > 65535)
        s.fail("the GIF size is out of range");
    s.aside = asideName(s.target);
    // Our own descriptor: the library's own opening makes the file 0600.
    const int fd = ::open(s.aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        throw GifWriteError(std::strerror(errno));
    int error = 0;
    s.gif = EGifOpenFileHandle(fd, &error);
    if (!s.gif) {
        ::close(fd);
        std::error_code ignored;
        std::filesystem::remove(s.aside, ignored);
        s.done = true;
        s.fail("the GIF could not be created");
    }
    EGifSetGifVersion(s.gif, true);
    if (EGifPutScreenDesc(s.gif, width, height, 8, 0, nullptr) == GIF_ERROR)
        s.fail("the GIF could not be created");
    // Loop for ever.
    static const unsigned char netscape[] = "NETSCAPE2.0";
    static const unsigned char loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(s.gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR
        || EGifPutExtensionBlock(s.gif, 11, netscape) == GIF_ERROR
        || EGifPutExtensionBlock(s.gif, 3, loop) == GIF_ERROR || EGifPutExtensionTrailer(s.gif) == GIF_ERROR)
        s.fail("the GIF could not be created");
}

GifWriter::~GifWriter() = default;

void GifWriter::add(const Bitmap& picture, int delayHundredths)
{
    State& s = *state_;
    if (!s.gif || s.done)
        s.fail("the GIF is closed");
    // The frame at the GIF's size: cut or padded with black.
    Bitmap frame(s.width, s.height, Rgba{0, 0, 0, 255});
    const int w = std::min(s.width, picture.width);
    const int h = std::min(s.height, picture.height);
    for (int y = 0; y < h; ++y) {
        std::memcpy(frame.row(y), picture.row(y), static_cast<std::size_t>(w) * 4);
        for (int x = 0; x < w; ++x)
            frame.row(y)[x * 4 + 3] = 255; // GIF frames here are opaque
    }

    LiqAttr attr;
    liq_set_speed(attr.p, std::clamp(s.options.speed, 1, 10));
    LiqImage image;
    image.p = liq_image_create_rgba(attr.p, frame.pixels.data(), s.width, s.height, 0);
    LiqResult result;
    if (!image.p || liq_image_quantize(image.p, attr.p, &result.p) != LIQ_OK)
        s.fail("the GIF could not be created");
    liq_set_dithering_level(result.p, s.options.dithering);
    std::vector<unsigned char> indices(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height));
    if (liq_write_remapped_image(result.p, image.p, indices.data(), indices.size()) != LIQ_OK)
        s.fail("the GIF could not be created");
    const liq_palette* palette = liq_get_palette(result.p);

    int size = 2;
    while (size < static_cast<int>(palette->count))
        size *= 2;
    std::vector<GifColorType> colours(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (unsigned i = 0; i < palette->count; ++i)
        colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
    ColorMap map;
    map.p = GifMakeMapObject(size, colours.data());

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = std::clamp(delayHundredths, 0, 65535);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    if (!map.p || EGifPutExtension(s.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR
        || EGifPutImageDesc(s.gif, 0, 0, s.width, s.height, false, map.p) == GIF_ERROR)
        s.fail("the GIF could not be finished");
    for (int y = 0; y < s.height; ++y)
        if (EGifPutLine(s.gif, indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width), s.width)
            == GIF_ERROR)
            s.fail("the GIF could not be finished");
    ++s.frames;
}

int GifWriter::frames() const
{
    return state_->frames;
}

void GifWriter::finish()
{
    State& s = *state_;
    if (s.done)
        return;
    int error = 0;
    const int closed = s.gif ? EGifCloseFile(s.gif, &error) : GIF_ERROR;
    s.gif = nullptr;
    if (closed == GIF_ERROR || s.frames == 0)
        s.fail("the GIF could not be finished");
    std::error_code failed;
    std::filesystem::rename(s.aside, s.target, failed);
    if (failed)
        s.fail("the GIF could not be finished");
    s.done = true;
}

} // namespace quillmere::media
