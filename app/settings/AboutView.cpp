#include "app/settings/AboutView.h"

#include "app/base/L.h"
#include "app/base/Localization.h"
#include "app/base/QuillmereLocale.h"
#include "app/settings/SettingsForm.h"
#include "platform/desktop/Workspace.h"
#include "platform/foundation/Bundle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace quillmere {

namespace {

constexpr const char* kSiteHost = "quillmere.example.com";
constexpr int kIconPoints = 72;

struct Acknowledged {
    const char* name;
    const char* repository;
};

// What this build really carries: the symbol pictures and the JSON library.
constexpr Acknowledged kProjects[] = {
    {"Tabler Icons", "https://github.com/tabler/tabler-icons"},
    {"JSON for Modern C++", "https://github.com/nlohmann/json"},
};

QLabel* link(const QString& title, const QUrl& address, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toString(QUrl::FullyEncoded), title.toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    // The default browser, through the desktop's own opener.
    QObject::connect(label, &QLabel::linkActivated, label,
        [](const QString& href) { desktop::Workspace::shared().open(QUrl(href)); });
    label->setAccessibleName(title);
    return label;
}

// Keeps a name such as "C++" in one piece when the text wraps.
QString unbroken(const char* name)
{
    QString text = QString::fromUtf8(name);
    return text.replace(QStringLiteral("++"), QStringLiteral("+\u2060+"));
}

} // namespace

QUrl AboutView::website(const QLocale& locale)
{
    const QString root = QStringLiteral("https://%1/").arg(QLatin1String(kSiteHost));
    return QUrl(locale.language() == QLocale::Chinese ? root + QStringLiteral("zh/") : root);
}

QString AboutView::version(const Bundle& bundle)
{
    const auto text = [&](const char* key, const char* fallback) {
        const auto value = bundle.infoValue(key);
        const auto* string = value ? value->get<std::string>() : nullptr;
        return QString::fromStdString(string ? *string : std::string(fallback));
    };
    return text("CFBundleShortVersionString", "dev") + QStringLiteral(" (") + text("CFBundleVersion", "0")
        + QStringLiteral(")");
}

QLocale AboutView::localeOf(const std::string& language)
{
    return QuillmereLocale::locale(QString::fromStdString(language));
}

AboutView::AboutView(Localization& localization, QWidget* parent)
    : QWidget(parent)
    , localization_(localization)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
    connect(&localization, &Localization::changed, this, [this] { QTimer::singleShot(0, this, &AboutView::build); });
}

void AboutView::build()
{
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    layout()->addWidget(content_);
    Localization& localization = localization_;
    site_ = website(localeOf(localization.currentLanguage()));
    QWidget* const page = content_;
    const auto text = [&](const char* key, auto... arguments) {
        return localizedString(localization, key, {LocalizedArgument(arguments)...});
    };
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(10);
    outer->addStretch(1);

    const auto centred = [&](QWidget* widget) {
        outer->addWidget(widget, 0, Qt::AlignHCenter);
        return widget;
    };
    auto* icon = new QLabel(page);
    icon->setPixmap(QIcon(QStringLiteral(":/app/AppIcon.svg")).pixmap(kIconPoints, kIconPoints));
    icon->setAccessibleName(QStringLiteral("Quillmere"));
    centred(icon);

    auto* name = new QLabel(QStringLiteral("Quillmere"), page);
    QFont title = name->font();
    title.setPointSizeF(title.pointSizeF() * 1.5);
    title.setBold(true);
    name->setFont(title);
    centred(name);

    auto* version = new QLabel(text("Version %@", AboutView::version(Bundle::main())), page);
    version->setObjectName("version");
    FormText::setTone(version, FormTone::secondary);
    centred(version);

    auto* summary = new QLabel(text("Screenshots, clipboard history and menu bar tools in one app."), page);
    summary->setWordWrap(true);
    summary->setAlignment(Qt::AlignHCenter);
    outer->addWidget(summary);

    auto* site = link(site_.host(), site_, page);
    site->setObjectName("website");
    centred(site);

    auto* divider = new QFrame(page);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    outer->addSpacing(6);
    outer->addWidget(divider);
    outer->addSpacing(6);

    auto* thanks = new QLabel(text("Acknowledgements"), page);
    FormText::setWeight(thanks, QFont::DemiBold);
    centred(thanks);
    auto* notice = new QLabel(text("Quillmere includes code or artwork from %@ and %@, used under the MIT License. "
                                   "Quillmere is not affiliated with or endorsed by either project.",
                                  unbroken(kProjects[0].name), unbroken(kProjects[1].name)),
        page);
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignHCenter);
    FormText::useCaptionFont(notice);
    FormText::setTone(notice, FormTone::secondary);
    outer->addWidget(notice);

    auto* links = new QHBoxLayout;
    links->setSpacing(16);
    links->addStretch(1);
    for (const Acknowledged& project : kProjects) {
        QLabel* label = link(QString::fromUtf8(project.name), QUrl(QString::fromUtf8(project.repository)), page);
        FormText::useCaptionFont(label);
        links->addWidget(label, 0, Qt::AlignVCenter);
    }
    links->addStretch(1);
    outer->addLayout(links);
    outer->addStretch(1);
}

} // namespace quillmere
