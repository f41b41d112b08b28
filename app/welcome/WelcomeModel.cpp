#include "app/welcome/WelcomeModel.h"

#include "platform/desktop/Permissions.h"

namespace quillmere {

namespace {

using namespace std::chrono_literals;

constexpr auto kReopenHintAfter = 6s;
constexpr auto kRefreshInterval = 1s;

} // namespace

WelcomeModel::WelcomeModel(QObject* parent)
    : WelcomeModel(desktop::Permissions::shared(), [] { return std::chrono::steady_clock::now(); }, parent)
{
}

WelcomeModel::WelcomeModel(desktop::Permissions& permissions, Clock clock, QObject* parent)
    : QObject(parent)
    , permissions_(permissions)
    , clock_(std::move(clock))
{
    screen_ = permissions_.screenRecordingPreflight();
    // The tap is probed only when trust alone does not answer.
    accessibility_ = permissions_.accessibilityTrusted() || permissions_.canMakeEventTap();
}

void WelcomeModel::refresh()
{
    screen_ = permissions_.screenRecordingPreflight();
    accessibility_ = permissions_.accessibilityTrusted() || permissions_.canMakeEventTap();
    suggestReopen_ = !accessibility_ && askedAt_ && clock_() - *askedAt_ > kReopenHintAfter;
    emit changed();
}

void WelcomeModel::watch()
{
    stopWatching();
    timer_ = new QTimer(this);
    timer_->setInterval(kRefreshInterval);
    connect(timer_, &QTimer::timeout, this, &WelcomeModel::refresh);
    timer_->start();
}

void WelcomeModel::stopWatching()
{
    delete timer_;
    timer_ = nullptr;
}

bool WelcomeModel::allowScreenRecording()
{
    return permissions_.requestScreenRecording();
}

bool WelcomeModel::allowAccessibility()
{
    askedAt_ = clock_();
    return permissions_.promptForAccessibility() || permissions_.canMakeEventTap();
}

} // namespace quillmere
