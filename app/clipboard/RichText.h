#pragma once

#include "platform/foundation/StyledText.h"

#include <QString>
#include <QTextDocument>
#include <QTextFormat>

#include <filesystem>
#include <memory>

namespace quillmere {

class Localization;

// A text document that never loads anything a text refers to: pictures,
// style sheets and local files stay out (the default reads any path).
class SealedTextDocument final : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Styled text as a document. Every character keeps the family its text
// named (familyProperty), whatever font Qt substitutes when drawing.
std::unique_ptr<QTextDocument> richDocument(const styled::Document& text);

// A rich-text payload as a document: RTF, or HTML kept by older versions.
// Nothing when the file cannot be read or holds no text. Safe on any
// thread; the document belongs to the calling thread.
std::unique_ptr<QTextDocument> readRichPayload(const std::filesystem::path& file);

// The character property holding the family name the text asked for.
inline constexpr int familyProperty = QTextFormat::UserProperty + 1;

// "Styled text · 12 words · Helvetica Neue, Menlo": the word count and the
// first three families in order of use, " +N" for more.
QString richSummary(const QTextDocument& text, Localization& localization);

} // namespace quillmere
