#include "app/capture/TranslationControls.h"

#include "app/base/L.h"
#include "app/capture/Detached.h"
#include "app/imaging/TextLines.h"
#include "app/kit/Spinner.h"
#include "core/capture/ScreenshotTranslation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillmere {

namespace {

bool hasLetter(const std::string& text)
{
    const QList<uint> points = QString::fromStdString(text).toUcs4();
    return std::any_of(points.begin(), points.end(), [](uint point) { return QChar::isLetter(char32_t(point)); });
}

} // namespace

TranslationControls::TranslationControls(QImage image, std::vector<ScreenshotLine> lines, Display display,
                                         Translation& service, QWidget* parent)
    : QWidget(parent)
    , image_(std::move(image))
    , lines_(std::move(lines))
    , display_(std::move(display))
    , service_(service)
    , button_(new QToolButton(this))
    , menu_(new QMenu(button_))
    , toChinese_(menu_->addAction(QString()))
    , toEnglish_(menu_->addAction(QString()))
    , spinner_(new Spinner(this))
    , messageLabel_(new QLabel(this))
{
    button_->setMenu(menu_);
    button_->setPopupMode(QToolButton::InstantPopup);
    button_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(toChinese_, &QAction::triggered, this, [this] { start("en", "zh-Hans"); });
    connect(toEnglish_, &QAction::triggered, this, [this] { start("zh-Hans", "en"); });

    makeSecondary(*messageLabel_);
    messageLabel_->setWordWrap(true);

    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button_);
    row->addWidget(spinner_);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addWidget(messageLabel_);
    retranslate();
    refresh();
}

TranslationControls::~TranslationControls() = default;

void TranslationControls::makeSecondary(QLabel& label)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label.setPalette(palette);
    label.setAlignment(Qt::AlignCenter);
}

void TranslationControls::retranslate()
{
    button_->setText(L("Translate in Place"));
    toChinese_->setText(L("English → Simplified Chinese"));
    toEnglish_->setText(L("Simplified Chinese → English"));
}

void TranslationControls::refresh()
{
    button_->setEnabled(!busy_);
    spinner_->setVisible(busy_);
    messageLabel_->setText(message_);
    messageLabel_->setVisible(!message_.isEmpty());
}

void TranslationControls::start(const std::string& from, const std::string& to)
{
    if (busy_)
        return;
    busy_ = true;
    message_.clear();
    refresh();
    service_.status(from, to, this, [this, from, to](Translation::Status status) {
        if (status != Translation::Status::installed) {
            // This desktop has no settings where the languages could be installed.
            finish(L("Translation is not available on this system"));
            return;
        }
        configuration_ = {from, to};
        session_ = service_.session(from, to);
        translate();
    });
}

void TranslationControls::translate()
{
    std::vector<Translation::Request> requests;
    for (std::size_t index = 0; index < lines_.size(); ++index)
        if (hasLetter(lines_[index].text))
            requests.push_back({lines_[index].text, std::to_string(index)});
    if (requests.empty()) {
        finish(L("No text found"));
        return;
    }
    session_->translations(std::move(requests), [this](Translation::Responses responses) {
        if (!responses) {
            finish(L("Could not translate this screenshot"));
            return;
        }
        std::vector<ScreenshotTranslation::Response> pairs;
        for (const auto& response : *responses)
            pairs.emplace_back(response.clientIdentifier, response.targetText);
        auto table = ScreenshotTranslation::replacements(lines_, pairs);
        if (table.empty()) {
            finish(L("No text changed"));
            return;
        }
        picture(std::move(table));
    });
}

void TranslationControls::picture(std::map<int, std::string> replacements)
{
    runDetached(
        this,
        [image = image_, lines = lines_, replacements = std::move(replacements)] {
            return TextLines::translated(image, lines, replacements);
        },
        [this](std::optional<QImage> translated) {
            if (!translated) {
                finish(L("Could not translate this screenshot"));
                return;
            }
            display_(*translated);
            finish(QString());
        });
}

void TranslationControls::finish(const QString& message)
{
    message_ = message;
    busy_ = false;
    // The session stays until the next attempt replaces it: this may run
    // inside its own answer.
    configuration_.reset();
    refresh();
    emit finished();
}

} // namespace quillmere
