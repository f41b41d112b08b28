#include "app/clipboard/ClipboardViewModel.h"

#include "app/base/Preferences.h"
#include "app/clipboard/ClipboardService.h"
#include "app/clipboard/Paster.h"
#include "app/clipboard/Thumbnails.h"
#include "core/history/ClipStore.h"
#include "core/history/ShortWordSearch.h"
#include "platform/desktop/Sound.h"

#include <QImageReader>
#include <QPointer>

#include <algorithm>

namespace quillmere {

ClipboardViewModel::ClipboardViewModel(ClipboardService& service, Preferences& preferences, QObject* parent)
    : QObject(parent), service_(service), preferences_(preferences), canPasteDirectly_(Paster::mayPostKeys()),
      paused_(preferences.paused())
{
    connect(&preferences_, &Preferences::pausedChanged, this, [this](bool value) {
        if (paused_ == value)
            return;
        paused_ = value;
        emit pausedChanged();
    });
    // One hop later, so the change that raised the revision has settled.
    connect(&service_, &ClipboardService::revisionChanged, this, [this] {
        QMetaObject::invokeMethod(this, [this] { reloadLeading(true); }, Qt::QueuedConnection);
    });
}

ClipboardViewModel::~ClipboardViewModel() = default;

std::optional<ClipItem> ClipboardViewModel::selected() const
{
    if (items_.empty())
        return std::nullopt;
    if (selectedID_) {
        const auto found = std::ranges::find(items_, *selectedID_, &ClipItem::id);
        if (found != items_.end())
            return *found;
    }
    return items_.front();
}

void ClipboardViewModel::setQuery(const std::string& query)
{
    if (query == query_)
        return;
    query_ = query;
    emit queryChanged();
    reloadLeading(false);
}

void ClipboardViewModel::setFilter(ClipFilter filter)
{
    if (filter == filter_)
        return;
    filter_ = filter;
    emit filterChanged();
    if (filter_ != ClipFilter::all)
        setCollection(std::nullopt);
    reloadInBackground();
}

void ClipboardViewModel::setCollection(std::optional<std::int64_t> collection)
{
    if (collection == collection_)
        return;
    collection_ = collection;
    emit collectionChanged();
    if (collection_)
        setFilter(ClipFilter::all);
    reloadInBackground();
}

void ClipboardViewModel::setSelectedID(std::optional<std::int64_t> id)
{
    if (id == selectedID_)
        return;
    selectedID_ = id;
    emit selectedIDChanged();
}

void ClipboardViewModel::setItems(std::vector<ClipItem> items)
{
    if (items == items_)
        return;
    items_ = std::move(items);
    emit itemsChanged();
}

void ClipboardViewModel::setCollections(std::vector<ClipCollection> collections)
{
    if (collections == collections_)
        return;
    collections_ = std::move(collections);
    emit collectionsChanged();
}

void ClipboardViewModel::setLoading(bool loading)
{
    if (loading == loading_)
        return;
    loading_ = loading;
    emit loadingChanged();
}

void ClipboardViewModel::setCanPasteDirectly(bool can)
{
    if (can == canPasteDirectly_)
        return;
    canPasteDirectly_ = can;
    emit canPasteDirectlyChanged();
}

void ClipboardViewModel::reload(bool keepSelection)
{
    ++loadTicket_;
    setLoading(false);
    completing_ = false;
    ClipStore& store = service_.store();
    setCollections(store.collections());
    if (collection_ && std::ranges::none_of(collections_, [&](const ClipCollection& c) { return c.id == *collection_; })) {
        setCollection(std::nullopt);
        return;
    }
    setItems(collection_ ? store.items(*collection_, query_, limit) : store.items(filter_, query_, limit));
    if (keepSelection && selectedID_ && std::ranges::find(items_, *selectedID_, &ClipItem::id) != items_.end())
        return;
    setSelectedID(items_.empty() ? std::nullopt : std::optional(items_.front().id));
}

void ClipboardViewModel::reloadLeading(bool keepSelection)
{
    if (collection_) {
        reload(keepSelection);
        return;
    }
    ++loadTicket_;
    setLoading(false);
    completing_ = false;
    ClipStore& store = service_.store();
    setCollections(store.collections());
    ClipStore::Page page = store.leadingItems(filter_, query_, firstPage, limit);
    setItems(std::move(page.items));
    const bool listed = selectedID_ && std::ranges::find(items_, *selectedID_, &ClipItem::id) != items_.end();
    // A selection beyond the first page is looked for in the rest.
    if (!keepSelection || (!listed && page.whole))
        setSelectedID(items_.empty() ? std::nullopt : std::optional(items_.front().id));
    if (!page.whole)
        completeInBackground();
}

void ClipboardViewModel::completeInBackground()
{
    const int ticket = loadTicket_;
    completing_ = true;
    HistoryReader::Request request{filter_, collection_, query_};
    makeReader().readLater(std::move(request), this, [this, ticket](std::optional<HistoryReader::Result> result) {
        finishRest(ticket, std::move(result));
    });
}

void ClipboardViewModel::finishRest(int ticket, std::optional<HistoryReader::Result> result)
{
    if (ticket != loadTicket_ || !completing_)
        return;
    if (!result) {
        reload(true);
        return;
    }
    completing_ = false;
    setCollections(std::move(result->collections));
    setItems(std::move(result->items));
    // The first page heads the whole list: a row chosen on it stays chosen.
    if (!selectedID_ || std::ranges::find(items_, *selectedID_, &ClipItem::id) == items_.end())
        setSelectedID(items_.empty() ? std::nullopt : std::optional(items_.front().id));
}

void ClipboardViewModel::indexShortWords()
{
    // A small history is scanned faster than the index is made.
    if (indexing_ || service_.store().hasShortWords() || service_.store().count() < shortWordIndexFrom)
        return;
    indexing_ = true;
    const QPointer<ClipboardViewModel> self(this);
    makeReader().indexShortWords(this, [self](std::unique_ptr<ShortWordSearch> index) {
        if (!self)
            return;
        self->indexing_ = false;
        // Another view may have handed one over meanwhile.
        if (index && !self->service_.store().hasShortWords())
            self->service_.store().useShortWords(std::move(index));
    });
}

HistoryReader& ClipboardViewModel::makeReader()
{
    if (!reader_)
        reader_ = std::make_unique<HistoryReader>(service_.store().folder());
    return *reader_;
}

void ClipboardViewModel::reloadInBackground()
{
    const int ticket = ++loadTicket_;
    completing_ = false;
    setLoading(true);
    HistoryReader::Request request{filter_, collection_, query_};
    makeReader().readLater(std::move(request), this, [this, ticket](std::optional<HistoryReader::Result> result) {
        finishLoad(ticket, std::move(result));
    });
}

void ClipboardViewModel::finishLoad(int ticket, std::optional<HistoryReader::Result> result)
{
    if (ticket != loadTicket_ || !loading_)
        return;
    if (!result) {
        reload(false);
        return;
    }
    setLoading(false);
    setCollections(std::move(result->collections));
    if (collection_ && std::ranges::none_of(collections_, [&](const ClipCollection& c) { return c.id == *collection_; })) {
        setCollection(std::nullopt);
        return;
    }
    setItems(std::move(result->items));
    setSelectedID(items_.empty() ? std::nullopt : std::optional(items_.front().id));
}

void ClipboardViewModel::settle(std::size_t rowsNeeded)
{
    if (loading_)
        reload(false);
    else if (completing_ && rowsNeeded > items_.size())
        reload(true);
}

void ClipboardViewModel::prepareForShow()
{
    setCanPasteDirectly(Paster::mayPostKeys());
    setQuery("");
    setFilter(ClipFilter::all);
    setCollection(std::nullopt);
    reload(false);
    indexShortWords();
}

void ClipboardViewModel::cycleFilter(bool backwards)
{
    struct Chip {
        ClipFilter filter;
        std::optional<std::int64_t> collection;
    };
    std::vector<Chip> chips;
    for (ClipFilter filter : allClipFilters)
        chips.push_back({filter, std::nullopt});
    for (const ClipCollection& collection : collections_)
        chips.push_back({ClipFilter::all, collection.id});
    const auto current = std::ranges::find_if(
        chips, [&](const Chip& chip) { return chip.filter == filter_ && chip.collection == collection_; });
    const std::size_t position = current == chips.end() ? 0 : std::size_t(current - chips.begin());
    const std::size_t step = backwards ? chips.size() - 1 : 1;
    const Chip& next = chips[(position + step) % chips.size()];
    if (next.collection) {
        setCollection(next.collection);
    } else {
        setCollection(std::nullopt);
        setFilter(next.filter);
    }
}

void ClipboardViewModel::move(int step)
{
    const auto at = [this] {
        const auto found = selectedID_ ? std::ranges::find(items_, *selectedID_, &ClipItem::id) : items_.end();
        return found == items_.end() ? 0L : long(found - items_.begin());
    };
    settle(std::size_t(std::max(0L, at() + step + 1)));
    if (items_.empty())
        return;
    const long position = at();
    const long target = std::clamp(position + step, 0L, long(items_.size()) - 1);
    setSelectedID(items_[std::size_t(target)].id);
}

void ClipboardViewModel::paste(int index, bool plain)
{
    settle(std::size_t(std::max(0, index + 1)));
    if (index < 0 || std::size_t(index) >= items_.size()) {
        desktop::sound::beep();
        return;
    }
    const ClipItem item = items_[std::size_t(index)];
    onPaste(item, plain);
}

void ClipboardViewModel::putOnPasteboard(const ClipItem& item, bool plain)
{
    const std::optional<TextTransform> transform = std::exchange(pendingTransform, std::nullopt);
    if (transform) {
        if (auto text = transform->apply(item.text)) {
            service_.copyText(*text);
            service_.markUsed(item.id);
            return;
        }
    }
    service_.copyToPasteboard(item, plain);
}

void ClipboardViewModel::deleteSelected()
{
    settle(0);
    const std::optional<ClipItem> item = selected();
    if (!item)
        return;
    const auto found = std::ranges::find(items_, *item);
    const std::size_t position = found == items_.end() ? 0 : std::size_t(found - items_.begin());
    service_.deleteItem(item->id);
    // A later clip may be given the same id: its picture must not be this one's.
    Thumbnails::shared().forget(item->id);
    emit itemDeleted(item->id);
    // A rest read before the deletion would bring the clip back.
    if (std::exchange(completing_, false))
        ++loadTicket_;
    std::vector<ClipItem> rest = items_;
    std::erase_if(rest, [&](const ClipItem& each) { return each.id == item->id; });
    setItems(std::move(rest));
    if (!items_.empty())
        setSelectedID(items_[std::min(position, items_.size() - 1)].id);
}

void ClipboardViewModel::togglePin()
{
    settle(0);
    const std::optional<ClipItem> item = selected();
    if (!item)
        return;
    service_.setPinned(item->id, !item->pinned);
}

void ClipboardViewModel::editImage(const ClipItem& item)
{
    if (item.kind != ClipKind::image || !item.imagePath)
        return;
    QImageReader reader(QString::fromStdString(service_.store().payloadURL(*item.imagePath).string()));
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (!picture.isNull())
        onEditImage(picture);
}

} // namespace quillmere
