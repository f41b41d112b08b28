#include "app/selftest/RedactionSuite.h"
#include "app/selftest/ResultText.h"

#include "app/capture/CaptureDelivery.h"
#include "app/editor/AnnotationModel.h"
#include "app/imaging/Redactor.h"
#include "app/kit/BitmapImage.h"
#include "app/selftest/EditorSuites.h"
#include "app/selftest/SelfTestPictures.h"
#include "platform/media/TextRecognizer.h"

#include <cmath>

namespace quillmere::SelfTest {

namespace {

constexpr int kWidth = 1400;
constexpr int kHeight = 480;
constexpr int kOrdinaryLine = 1;

int lineOf(const Rect& rect)
{
    const double middle = rect.origin.y + rect.size.height / 2;
    return std::min(static_cast<int>(std::trunc(middle / 120)), 3);
}

std::optional<QImage> page()
{
    const std::vector<std::string> lines{std::string("Contact: ") + kSampleAddress, "Invoice total 4,280 USD due Friday",
                                         "Card 4111 1111 1111 1111", std::string("API key ") + kSampleKey};
    std::vector<PageLine> placed;
    for (int n = 1; n <= 4; ++n)
        placed.push_back({lines[n - 1], QPointF(60, kHeight - 120 * n + 40), 40});
    return textPage(kWidth, kHeight, placed);
}

std::string readable(const RedactionRig& rig, const QImage& picture)
{
    const auto text = offMainThread<std::optional<std::string>>(
        rig.sinks, 60, [recognize = rig.recognizeText, picture] { return recognize(picture); });
    return text.value_or(std::nullopt).value_or("");
}

std::string oneLine(std::string text)
{
    std::string joined;
    for (char c : text)
        joined += c == '\n' ? std::string(" / ") : std::string(1, c);
    return joined;
}

} // namespace

RedactionRig RedactionRig::shipped(const SuiteContext& context)
{
    RedactionRig rig;
    rig.sinks = context.sinks;
    rig.folder = context.folder;
    rig.find = [](const QImage& picture) {
        std::vector<Region> regions;
        for (const Redactor::Region& region : Redactor::find(picture, Redactor::allKinds()))
            regions.push_back({region.kind, region.rect});
        return regions;
    };
    rig.redact = [](const QImage& picture) {
        const CaptureDelivery::Redacted done = CaptureDelivery::redacted(picture);
        return Redacted{done.picture, done.count};
    };
    rig.recognizeText = [](const QImage& picture) { return TextRecognizer::recognize(toBitmap(picture)); };
    rig.makeEditor = [](const QImage& page) {
        AnnotationModel::Setup setup;
        setup.image = page;
        setup.scale = 2;
        setup.watermarkContext = presentMoment();
        return std::make_shared<AnnotationModel>(std::move(setup));
    };
    return rig;
}

void redaction(const RedactionRig& rig)
{
    const Sinks& sinks = rig.sinks;
    const auto drawn = page();
    if (!drawn) {
        sinks.check(false, "draw a page with private details");
        return;
    }

    const auto regions = offMainThread<std::vector<RedactionRig::Region>>(
                             sinks, 60, [find = rig.find, picture = *drawn] { return find(picture); })
                             .value_or(std::vector<RedactionRig::Region>{});
    std::vector<std::string> listed;
    std::vector<std::string> kinds;
    std::set<SensitiveText::Kind> found;
    for (const auto& region : regions) {
        const std::string kind(SensitiveText::rawValue(region.kind));
        listed.push_back(kind + " " + whole(region.rect.minX()) + "-" + whole(region.rect.minX() + region.rect.width()));
        kinds.push_back(kind);
        found.insert(region.kind);
    }
    sinks.info("regions: " + quotedList(listed));
    using Kind = SensitiveText::Kind;
    sinks.check(found.contains(Kind::email) && found.contains(Kind::card) && found.contains(Kind::secret),
                "finds the email, the card and the key (" + quotedList(kinds) + ")");
    sinks.check(std::none_of(regions.begin(), regions.end(),
                             [](const RedactionRig::Region& region) { return lineOf(region.rect) == kOrdinaryLine; }),
                "nothing on the ordinary line is hidden");
    const auto email = std::find_if(regions.begin(), regions.end(),
                                    [](const RedactionRig::Region& region) { return region.kind == Kind::email; });
    if (email != regions.end())
        sinks.check(email->rect.minX() > 150 && email->rect.width() > 300,
                    "only the address itself is covered (" + whole(email->rect.minX()) + "…" +
                        whole(email->rect.minX() + email->rect.width()) + ")");

    const auto redacted = offMainThread<RedactionRig::Redacted>(
                              sinks, 60, [redact = rig.redact, picture = *drawn] { return redact(picture); })
                              .value_or(RedactionRig::Redacted{});
    if (!redacted.picture.isNull())
        redacted.picture.save(QString::fromStdString((rig.folder / "redacted.png").string()), "PNG");
    const std::string text = redacted.picture.isNull() ? std::string() : readable(rig, redacted.picture);
    const std::string address(kSampleAddress);
    const std::string domain = address.substr(address.find('@'));
    sinks.check(redacted.count >= 3 && text.find(domain) == std::string::npos &&
                    text.find(std::string(kSampleKey).substr(0, 4)) == std::string::npos,
                "after redacting the address and key no longer read (" + oneLine(text) + ")");
    sinks.check(QString::fromStdString(text).contains(QStringLiteral("invoice total"), Qt::CaseInsensitive),
                "the ordinary line still reads");

    const std::shared_ptr<AnnotationModel> editor = rig.makeEditor(*drawn);
    auto added = std::make_shared<int>(-1);
    editor->redact([added](int count) { *added = count; });
    sinks.wait(15, [added] { return *added >= 0; });
    sinks.check(*added >= 3 && editor->edit().annotations.size() == static_cast<std::size_t>(*added),
                "Redact in the editor pixelates them (" + std::to_string(*added) + ")");
    editor->undo();
    sinks.check(editor->edit().annotations.empty(), "one undo takes the whole redaction back");
}

} // namespace quillmere::SelfTest
