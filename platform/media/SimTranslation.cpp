#include "platform/media/SimTranslation.h"

#include <QTimer>

namespace quillmere {

class SimTranslation::SimSession final : public Session {
public:
    SimSession(SimTranslation& service, std::string source, std::string target)
        : service_(service)
        , source_(std::move(source))
        , target_(std::move(target))
    {
    }

    void translations(std::vector<Request> requests, std::function<void(Responses)> done) override
    {
        service_.answer(source_, target_, std::move(requests), &alive_, std::move(done));
    }

private:
    SimTranslation& service_;
    std::string source_;
    std::string target_;
    // Gone with the session, so a late answer is dropped.
    QObject alive_;
};

SimTranslation& SimTranslation::shared()
{
    static SimTranslation service;
    return service;
}

void SimTranslation::reset()
{
    offered_ = true;
    status_ = Status::installed;
    statuses_.clear();
    translator_ = nullptr;
    holding_ = false;
    waiting_.clear();
    batches_.clear();
}

void SimTranslation::setStatus(const std::string& source, const std::string& target, Status status)
{
    statuses_[{source, target}] = status;
}

void SimTranslation::status(const std::string& source, const std::string& target, QObject* context,
                            std::function<void(Status)> done)
{
    const auto found = statuses_.find({source, target});
    const Status status = found == statuses_.end() ? status_ : found->second;
    QTimer::singleShot(0, context, [done = std::move(done), status] { done(status); });
}

std::unique_ptr<Translation::Session> SimTranslation::session(const std::string& source, const std::string& target)
{
    return std::make_unique<SimSession>(*this, source, target);
}

void SimTranslation::answer(const std::string& source, const std::string& target, std::vector<Request> requests,
                            QPointer<QObject> guard, std::function<void(Responses)> done)
{
    batches_.push_back(requests);
    Responses responses = std::vector<Response>{};
    for (const Request& request : requests) {
        const auto text = translator_ ? translator_(source, target, request.sourceText) : request.sourceText;
        if (!text) {
            responses = std::nullopt;
            break;
        }
        responses->push_back({request.clientIdentifier, *text});
    }
    auto reply = [guard, done = std::move(done), responses = std::move(responses)] {
        if (guard)
            done(responses);
    };
    if (holding_) {
        waiting_.push_back(std::move(reply));
        return;
    }
    QTimer::singleShot(0, guard.data(), std::move(reply));
}

void SimTranslation::release()
{
    holding_ = false;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& reply : waiting)
        reply();
}

} // namespace quillmere
