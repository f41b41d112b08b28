#include "app/capture/TextCapture.h"

#include "app/base/L.h"
#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardService.h"
#include "app/kit/BitmapImage.h"
#include "app/kit/Toast.h"
#include "platform/desktop/Sound.h"
#include "platform/media/TextRecognizer.h"

namespace quillmere {

namespace {

std::string trimmed(const std::string& text)
{
    constexpr const char* blank = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(blank);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

} // namespace

TextCapture::TextCapture(ClipboardService* clipboard, Preferences* preferences)
    : clipboard_(clipboard)
    , preferences_(preferences)
{
    workers_.setThreadPriority(QThread::HighPriority);
}

TextCapture::~TextCapture()
{
    workers_.waitForDone();
}

void TextCapture::warmUp()
{
    TextRecognizer::warmUp(TextRecognizer::Correction::language);
}

int TextCapture::lineCount(std::string_view text)
{
    int count = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start)
            ++count;
        start = end + 1;
    }
    return count;
}

void TextCapture::recognize(QImage picture, bool sound)
{
    const Preferences& settings = preferences_ ? *preferences_ : Preferences::shared();
    if (sound && settings.captureSound())
        desktop::sound::shutter();
    workers_.start([this, picture = std::move(picture)] {
        const Bitmap bitmap = toBitmap(picture);
        const auto text = bitmap.empty() ? std::nullopt : TextRecognizer::recognize(bitmap);
        std::string found = text ? trimmed(*text) : std::string();
        QMetaObject::invokeMethod(this, [this, found = std::move(found)] { deliver(found); }, Qt::QueuedConnection);
    });
}

void TextCapture::deliver(const std::string& text)
{
    if (text.empty()) {
        Toast::show(L("No text found"), QStringLiteral("text.magnifyingglass"));
        return;
    }
    if (clipboard_) {
        clipboard_->copyText(text);
        clipboard_->recordCapturedText(text);
    }
    const int lines = lineCount(text);
    Toast::show(lines == 1 ? L("Copied text") : L("Copied %d lines of text", lines), QStringLiteral("text.viewfinder"));
}

} // namespace quillmere
