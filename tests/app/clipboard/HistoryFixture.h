#pragma once

#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/ClipboardViewModel.h"
#include "app/clipboard/HistoryReader.h"
#include "core/history/ClipStore.h"
#include "platform/desktop/sim/SimServices.h"
#include "tests/app/clipboard/ClipboardFixture.h"

#include <QCoreApplication>

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace quillmere::testing {

// A real history with a service over it and a view model of that service.
struct HistoryFixture : ClipboardFixture {
    TempDir folder;
    std::unique_ptr<ClipboardService> service =
        std::make_unique<ClipboardService>(std::make_unique<ClipStore>(folder.path()), preferences);
    // Before any real moment a test runs at, so real copies come out newest.
    double clock = 1'700'000'000;

    // The GUI thread's connection, once the changes asked for are stored.
    ClipStore& store()
    {
        service->finishWrites();
        return service->store();
    }

    // A clip added straight to the store, each one used a second later.
    ClipItem add(ClipKind kind, const std::string& text, std::optional<std::string> app = std::nullopt,
                 std::optional<ClipStore::Bytes> image = std::nullopt)
    {
        clock += 1;
        return store().add(kind, text, std::nullopt, image,
                           image ? ClipStore::hash(kind, *image) : ClipStore::hash(kind, text), app, std::nullopt,
                           clock);
    }

    // Waits for the service's changes and the reader's queued work, and
    // hands their results in.
    static void drain(ClipboardViewModel& model)
    {
        model.service().finishWrites();
        if (HistoryReader* reader = model.reader()) {
            std::promise<void> reached;
            reader->perform([&] { reached.set_value(); });
            reached.get_future().wait();
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }

    static std::vector<std::string> texts(const ClipboardViewModel& model)
    {
        std::vector<std::string> out;
        for (const ClipItem& item : model.items())
            out.push_back(item.text);
        return out;
    }

    static std::string selectedText(const ClipboardViewModel& model)
    {
        for (const ClipItem& item : model.items())
            if (model.selectedID() == item.id)
                return item.text;
        return "";
    }
};

} // namespace quillmere::testing
