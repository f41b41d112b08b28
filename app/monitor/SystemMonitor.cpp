#include "app/monitor/SystemMonitor.h"

#include "platform/desktop/Workspace.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace quillmere {

SystemMonitor::SystemMonitor(QObject* parent)
    : SystemMonitor(std::make_unique<SystemReader>(SystemReader::defaultRoot(), &desktop::Workspace::shared()),
                    &Clock::now, parent)
{
}

SystemMonitor::SystemMonitor(std::unique_ptr<SystemReader> reader, std::function<TimePoint()> clock, QObject* parent)
    : QObject(parent)
    , reader_(std::move(reader))
    , clock_(std::move(clock))
{
}

SystemMonitor::~SystemMonitor() = default;

void SystemMonitor::start()
{
    if (timer_)
        return;
    sample();
    timer_ = new QTimer(this);
    timer_->setInterval(interval);
    // A coarse timer may fire up to 5 % (0.1 s) off, inside the 0.3 s the
    // sampling allows, and lets the system bundle wake-ups.
    timer_->setTimerType(Qt::CoarseTimer);
    connect(timer_, &QTimer::timeout, this, [this] {
        Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
        sample();
    });
    timer_->start();
}

void SystemMonitor::stop()
{
    delete timer_;
    timer_ = nullptr;
}

void SystemMonitor::setWantsTopProcesses(bool value)
{
    wantsTopProcesses_ = value;
    if (!value)
        reader_->releaseProcessFiles();
}

void SystemMonitor::sample()
{
    const TimePoint now = clock_();

    if (const auto ticks = reader_->cpuTicks()) {
        if (lastTicks_)
            cpu_ = SystemStats::cpuLoad(*lastTicks_, *ticks);
        lastTicks_ = *ticks;
    }

    memory_ = reader_->memory();

    if (const auto counters = reader_->network()) {
        if (lastNet_) {
            const double elapsed = std::chrono::duration<double>(now - lastNet_->second).count();
            network_ = SystemStats::networkRate(lastNet_->first, *counters, elapsed);
        }
        lastNet_ = {*counters, now};
    }

    battery_ = reader_->battery();

    cpuHistory_.append(cpu_.total());
    memoryHistory_.append(memory_ ? memory_->fraction() : 0);
    downHistory_.append(network_.down);
    upHistory_.append(network_.up);

    if (wantsTopProcesses_)
        sampleProcesses(now);

    ++samples_;
    emit samplesChanged(samples_);
    emit changed();
}

void SystemMonitor::sampleProcesses(TimePoint now)
{
    auto times = reader_->processTimes();
    if (lastProcesses_) {
        const double elapsed = std::chrono::duration<double>(now - lastProcesses_->at).count();
        if (elapsed > 0.2) {
            std::vector<TopProcess> busy;
            for (const auto& [pid, time] : times) {
                const auto before = lastProcesses_->times.find(pid);
                if (before == lastProcesses_->times.end() || time.nanos < before->second.nanos)
                    continue;
                const double share = static_cast<double>(time.nanos - before->second.nanos) / 1e9 / elapsed;
                if (share > 0.001)
                    busy.push_back({pid, time.name, share});
            }
            std::stable_sort(busy.begin(), busy.end(),
                             [](const TopProcess& a, const TopProcess& b) { return a.cpu > b.cpu; });
            if (busy.size() > static_cast<std::size_t>(topCount))
                busy.resize(topCount);
            top_ = std::move(busy);
            emit changed();
        }
    }
    lastProcesses_ = ProcessBaseline{std::move(times), now};
}

} // namespace quillmere
