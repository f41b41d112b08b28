#pragma once

#include "app/clipboard/HistoryReader.h"
#include "core/history/ClipCollection.h"
#include "core/history/ClipFilter.h"
#include "core/history/ClipItem.h"
#include "core/history/TextTransform.h"

#include <QImage>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

class ClipboardService;
class Preferences;

// The state behind one history view: search text, filter or collection,
// the listed items, the selection. Views read it and call its operations;
// its owner supplies the paste, close and edit handlers. GUI thread only.
class ClipboardViewModel final : public QObject {
    Q_OBJECT
public:
    static constexpr int limit = HistoryReader::limit;

    ClipboardViewModel(ClipboardService& service, Preferences& preferences, QObject* parent = nullptr);
    ~ClipboardViewModel() override;

    ClipboardService& service() const { return service_; }
    Preferences& preferences() const { return preferences_; }

    const std::string& query() const { return query_; }
    void setQuery(const std::string& query);
    ClipFilter filter() const { return filter_; }
    void setFilter(ClipFilter filter);
    const std::optional<std::int64_t>& collection() const { return collection_; }
    void setCollection(std::optional<std::int64_t> collection);
    const std::vector<ClipCollection>& collections() const { return collections_; }
    const std::vector<ClipItem>& items() const { return items_; }
    const std::optional<std::int64_t>& selectedID() const { return selectedID_; }
    // Only selects: the views follow.
    void setSelectedID(std::optional<std::int64_t> id);
    bool canPasteDirectly() const { return canPasteDirectly_; }
    bool paused() const { return paused_; }
    bool loading() const { return loading_; }

    // The selected item, else the first, else nothing.
    std::optional<ClipItem> selected() const;

    // Chosen in "Paste As" for the next putOnPasteboard only.
    std::optional<TextTransform> pendingTransform;

    std::function<void(const ClipItem& item, bool plain)> onPaste = [](const ClipItem&, bool) {};
    std::function<void()> onClose = [] {};
    std::function<void(const QImage& picture)> onEditImage = [](const QImage&) {};

    void reload(bool keepSelection);
    // Before each showing: "All", no search, first item selected.
    void prepareForShow();
    void cycleFilter(bool backwards);
    void move(int step);
    void paste(int index, bool plain);
    void putOnPasteboard(const ClipItem& item, bool plain);
    void deleteSelected();
    void togglePin();
    void editImage(const ClipItem& item);

    // The background reader, once one was made (tests hold its thread).
    HistoryReader* reader() const { return reader_.get(); }
    HistoryReader& makeReader();

signals:
    void queryChanged();
    void filterChanged();
    void collectionChanged();
    void collectionsChanged();
    void itemsChanged();
    void selectedIDChanged();
    void canPasteDirectlyChanged();
    void pausedChanged();
    void loadingChanged();
    // A clip left the history through this model.
    void itemDeleted(std::int64_t id);

private:
    void reloadInBackground();
    void finishLoad(int ticket, std::optional<HistoryReader::Result> result);
    void setItems(std::vector<ClipItem> items);
    void setCollections(std::vector<ClipCollection> collections);
    void setLoading(bool loading);
    void setCanPasteDirectly(bool can);
    void settle();

    ClipboardService& service_;
    Preferences& preferences_;
    std::string query_;
    ClipFilter filter_ = ClipFilter::all;
    std::optional<std::int64_t> collection_;
    std::vector<ClipCollection> collections_;
    std::vector<ClipItem> items_;
    std::optional<std::int64_t> selectedID_;
    bool canPasteDirectly_ = false;
    bool paused_ = false;
    int loadTicket_ = 0;
    bool loading_ = false;
    std::unique_ptr<HistoryReader> reader_;
};

} // namespace quillmere
