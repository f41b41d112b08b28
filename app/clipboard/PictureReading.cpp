#include "app/clipboard/PictureReading.h"

#include "platform/media/CodeReader.h"
#include "platform/media/TextRecognizer.h"

namespace quillmere {

PictureReading PictureReading::engines()
{
    return PictureReading{
        [] { return TextRecognizer::available(); },
        [](const Bitmap& picture) { return TextRecognizer::recognize(picture); },
        [](const Bitmap& picture) {
            std::vector<std::string> texts;
            for (const CodeReader::Code& code : CodeReader::read(picture))
                texts.push_back(code.text);
            return texts;
        },
    };
}

} // namespace quillmere
