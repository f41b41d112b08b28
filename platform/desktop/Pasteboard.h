#pragma once

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quillmere::desktop {

// Pasteboard type names, as the platform spells them.
namespace pasteboardType {
inline constexpr const char* string = "public.utf8-plain-text";
inline constexpr const char* rtf = "public.rtf";
inline constexpr const char* html = "public.html";
inline constexpr const char* png = "public.png";
inline constexpr const char* tiff = "public.tiff";
inline constexpr const char* fileURL = "public.file-url";
inline constexpr const char* url = "public.url";
inline constexpr const char* gif = "com.compuserve.gif";
} // namespace pasteboardType

// Data made only when a reader asks for its type: on the reading thread,
// each time it is read. Nothing when it cannot be made.
using DataProvider = std::function<std::optional<QByteArray>()>;

// One pasteboard item: its data under each type, in the order written. A
// type may be offered with a provider instead of data (a picture's other
// forms, which most readers never ask for).
class PasteboardItem {
public:
    void setData(const std::string& type, QByteArray data);
    void setString(const std::string& type, const std::string& text);
    void setDataProvider(const std::string& type, DataProvider provider);

    // Runs the type's provider when it has one.
    std::optional<QByteArray> data(const std::string& type) const;
    std::optional<std::string> string(const std::string& type) const;
    // Offered types, provided ones included, without making their data.
    bool hasType(const std::string& type) const;
    std::vector<std::string> types() const;
    // The type's provider; none when its data is held or it is not offered.
    std::shared_ptr<const DataProvider> provider(const std::string& type) const;

    // The same types with the same data, provided data made to compare.
    friend bool operator==(const PasteboardItem& left, const PasteboardItem& right);

private:
    struct Entry {
        std::string type;
        QByteArray data;
        std::shared_ptr<const DataProvider> provider;
    };
    Entry& entry(const std::string& type);
    const Entry* find(const std::string& type) const;

    std::vector<Entry> entries_;
};

// A read whose owner did not answer in time: the copy cannot be had.
class PasteboardUnanswered : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The general pasteboard. The change count grows with every clearing, so a
// watcher that remembers it notices any new contents.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    static Pasteboard& general();

    virtual long changeCount() const = 0;
    // Empties the pasteboard; returns the new change count.
    virtual long clearContents() = 0;
    // Adds the items after a clearing; false when nothing could be written.
    virtual bool writeItems(const std::vector<PasteboardItem>& items) = 0;
    virtual std::vector<PasteboardItem> items() const = 0;

    // True when reading what is on it now asks another process for the data
    // and waits for it; such reads belong off the GUI thread and may throw
    // PasteboardUnanswered.
    virtual bool readsWaitOnOwner() const { return false; }

    // The types of all items, each once, in item order. A pasteboard whose
    // items() converts every type answers these without doing so.
    virtual std::vector<std::string> types() const;
    // Data or text of the first item holding the type.
    virtual std::optional<QByteArray> data(const std::string& type) const;
    std::optional<std::string> string(const std::string& type) const;
    // The type's text in every item holding it, in item order.
    virtual std::vector<std::string> strings(const std::string& type) const;
    // Clears the pasteboard and writes the text alone.
    bool setString(const std::string& text);
    // For a pasteboard that announces its changes: `changed` runs on the GUI
    // thread after every move of the change count, and the answer is true.
    // One that cannot tell answers false, and its watcher must poll.
    virtual bool watchChanges(std::function<void()> changed)
    {
        (void)changed;
        return false;
    }

    // Whether another application has read what this process wrote last. An
    // X11 client fetches pasted data while it goes on handling keys; where
    // pasting reads the pasteboard at once this is always true.
    virtual bool lastWriteServed() const { return true; }
};

} // namespace quillmere::desktop
