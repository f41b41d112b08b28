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
    // A search shows this many rows at once, more than a view shows and
    // than the quick-paste keys reach; the rest of its list is read in the
    // background.
    static constexpr int firstPage = 20;
    // From this many clips on, short search words are looked up in an
    // index kept in memory (made once, in the background).
    static constexpr int shortWordIndexFrom = 2000;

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
    // A background read after a filter or collection change is pending.
    bool loading() const { return loading_; }
    // The listed items are the first page of a search; the rest follows.
    bool completing() const { return completing_; }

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
    // Synchronous, as `reload`, but a search lists its first page and reads
    // the rest in the background.
    void reloadLeading(bool keepSelection);
    void completeInBackground();
    void finishRest(int ticket, std::optional<HistoryReader::Result> result);
    void reloadInBackground();
    void finishLoad(int ticket, std::optional<HistoryReader::Result> result);
    // The store that searches gets an index of short words, made once on
    // the reader's connection.
    void indexShortWords();
    void setItems(std::vector<ClipItem> items);
    void setCollections(std::vector<ClipCollection> collections);
    void setLoading(bool loading);
    void setCanPasteDirectly(bool can);
    // Replaces a pending background read by a synchronous one; a pending
    // rest of a search only when more than the listed rows are needed.
    void settle(std::size_t rowsNeeded);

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
    bool completing_ = false;
    bool indexing_ = false;
    std::unique_ptr<HistoryReader> reader_;
};

} // namespace quillmere
