#include "app/selftest/PictureLook.h"

#include "app/base/Localization.h"
#include "app/base/QuillmereLocale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTextDocument>
#include <QWidget>

namespace quillmere::SelfTest {

namespace {

constexpr const char* kFusion = "Fusion";

QPalette darkPalette()
{
    const QColor text(0xE5, 0xE5, 0xE7);
    const QColor dimmed(0x6E, 0x6E, 0x73);
    QPalette palette(text, QColor(0x4A, 0x4A, 0x4E), QColor(0x5E, 0x5E, 0x62), QColor(0x1C, 0x1C, 0x1E),
                     QColor(0x3A, 0x3A, 0x3D), text, QColor(0xFF, 0x45, 0x3A), QColor(0x1E, 0x1E, 0x20),
                     QColor(0x2C, 0x2C, 0x2E));
    palette.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x28));
    palette.setColor(QPalette::Highlight, QColor(0x0A, 0x84, 0xFF));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x41, 0x9C, 0xFF));
    palette.setColor(QPalette::PlaceholderText, QColor(0x8E, 0x8E, 0x93));
    palette.setColor(QPalette::ToolTipBase, QColor(0x3A, 0x3A, 0x3C));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Shadow, Qt::black);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dimmed);
    return palette;
}

// The faces of the languages whose characters need their own shapes.
QStringList leadingFamilies(const std::string& language)
{
    if (language == "zh-Hans")
        return {QStringLiteral("Noto Sans CJK SC")};
    if (language == "ja")
        return {QStringLiteral("Noto Sans CJK JP")};
    return {};
}

// What a person reads in the widget itself (its children count on their own).
std::vector<QString> shownTexts(const QWidget& widget)
{
    std::vector<QString> texts;
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
            QTextDocument document;
            document.setHtml(label->text());
            texts.push_back(document.toPlainText());
        } else {
            texts.push_back(label->text());
        }
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        texts.push_back(button->text());
    } else if (const auto* menu = qobject_cast<const QComboBox*>(&widget)) {
        texts.push_back(menu->currentText());
    } else if (const auto* field = qobject_cast<const QLineEdit*>(&widget)) {
        texts.push_back(field->text().isEmpty() ? field->placeholderText() : field->text());
    }
    return texts;
}

} // namespace

const char* label(Appearance appearance)
{
    return appearance == Appearance::dark ? "dark" : "light";
}

QPalette palette(Appearance appearance)
{
    if (appearance == Appearance::dark)
        return darkPalette();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QString::fromLatin1(kFusion)));
    return fusion ? fusion->standardPalette() : QPalette(Qt::black, QColor(0xEF, 0xEF, 0xEF));
}

std::string shownLanguage()
{
    Localization& localization = Localization::shared();
    std::string language = localization.currentLanguage();
    if (language.empty()) {
        const std::vector<std::string> preferred = localization.preferredLocalizations();
        language = preferred.empty() ? std::string("en") : preferred.front();
    }
    return language;
}

PictureLook::PictureLook()
    : savedFont_(QApplication::font()), savedPalette_(QApplication::palette()), savedStyle_(QApplication::style()->name())
{
    if (savedStyle_.compare(QString::fromLatin1(kFusion), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QString::fromLatin1(kFusion));
    const QStringList leading = leadingFamilies(shownLanguage());
    if (!leading.isEmpty()) {
        QFont font = savedFont_;
        font.setFamilies(leading + savedFont_.families());
        QApplication::setFont(font);
    }
}

PictureLook::~PictureLook()
{
    // The style first: changing it may bring its own palette.
    if (QApplication::style()->name().compare(savedStyle_, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(savedStyle_);
    QApplication::setPalette(savedPalette_);
    QApplication::setFont(savedFont_);
}

void PictureLook::use(Appearance appearance) const
{
    QApplication::setPalette(palette(appearance));
}

void PictureLook::dress(QWidget& window, Appearance appearance) const
{
    use(appearance);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    if (QScreen* primary = QGuiApplication::primaryScreen())
        window.setScreen(primary);
    window.setPalette(palette(appearance));
    window.setAutoFillBackground(true);
    QuillmereLocale::apply(&window, {});
}

Glyphs glyphs(const QWidget& view)
{
    Glyphs found;
    std::vector<const QWidget*> widgets{&view};
    for (QWidget* child : view.findChildren<QWidget*>())
        widgets.push_back(child);
    for (const QWidget* widget : widgets) {
        // What would not show with the view stays out.
        if (widget != &view && !widget->isVisibleTo(&view))
            continue;
        const QFontMetrics metrics(widget->font());
        for (const QString& text : shownTexts(*widget)) {
            if (text.trimmed().isEmpty())
                continue;
            ++found.texts;
            for (const char32_t character : text.toUcs4())
                if (!QChar::isSpace(character) && QChar::category(character) != QChar::Other_Control &&
                    QChar::category(character) != QChar::Other_Format && !metrics.inFontUcs4(character)) {
                    found.missing.push_back(text.toStdString());
                    break;
                }
        }
    }
    return found;
}

} // namespace quillmere::SelfTest
