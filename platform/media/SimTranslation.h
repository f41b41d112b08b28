#pragma once

#include "platform/media/Translation.h"

#include <QPointer>

#include <map>
#include <utility>

namespace quillmere {

// The scripted translation service of the simulated desktop. Tests set what
// it answers; `reset` brings back the defaults: offered, every pair
// installed, each text coming back unchanged, answers at the next turn of
// the event loop.
class SimTranslation final : public Translation {
public:
    // The text a batch gives for one request; none fails the whole batch.
    using Translator = std::function<std::optional<std::string>(const std::string& source, const std::string& target,
                                                                const std::string& text)>;

    static SimTranslation& shared();
    void reset();

    bool offered() const override { return offered_; }
    void status(const std::string& source, const std::string& target, QObject* context,
                std::function<void(Status)> done) override;
    std::unique_ptr<Session> session(const std::string& source, const std::string& target) override;

    void setOffered(bool offered) { offered_ = offered; }
    // The status of every pair not set one by one.
    void setStatus(Status status) { status_ = status; }
    void setStatus(const std::string& source, const std::string& target, Status status);
    void setTranslator(Translator translator) { translator_ = std::move(translator); }
    // While held, batches wait for release().
    void hold() { holding_ = true; }
    void release();

    // Every batch sent, in order.
    const std::vector<std::vector<Request>>& batches() const { return batches_; }
    int waiting() const { return int(waiting_.size()); }

private:
    class SimSession;
    void answer(const std::string& source, const std::string& target, std::vector<Request> requests,
                QPointer<QObject> guard, std::function<void(Responses)> done);

    bool offered_ = true;
    Status status_ = Status::installed;
    std::map<std::pair<std::string, std::string>, Status> statuses_;
    Translator translator_;
    bool holding_ = false;
    std::vector<std::function<void()>> waiting_;
    std::vector<std::vector<Request>> batches_;
};

} // namespace quillmere
