#include "platform/media/Translation.h"

#include "platform/media/SimTranslation.h"

#include <QPointer>
#include <QTimer>

#include <cstdlib>
#include <string_view>

namespace quillmere {

namespace {

// No offline engine for the app's language pairs exists on this system.
class UnavailableTranslation final : public Translation {
public:
    class NoSession final : public Session {
    public:
        void translations(std::vector<Request>, std::function<void(Responses)> done) override
        {
            QTimer::singleShot(0, &alive_, [done = std::move(done)] { done(std::nullopt); });
        }

    private:
        QObject alive_;
    };

    bool offered() const override { return false; }
    void status(const std::string&, const std::string&, QObject* context, std::function<void(Status)> done) override
    {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(Status::unsupported); });
    }
    std::unique_ptr<Session> session(const std::string&, const std::string&) override
    {
        return std::make_unique<NoSession>();
    }
};

// The same choice the desktop stand-ins make; this library cannot ask them.
bool simulated()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform && std::string_view(platform).starts_with("offscreen");
}

} // namespace

Translation& Translation::shared()
{
    if (simulated())
        return SimTranslation::shared();
    return unavailable();
}

Translation& Translation::unavailable()
{
    static UnavailableTranslation none;
    return none;
}

} // namespace quillmere
