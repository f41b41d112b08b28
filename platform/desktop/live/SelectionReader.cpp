#include "platform/desktop/live/SelectionReader.h"

#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/live/Xcb.h"

#include <poll.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace quillmere::desktop {

namespace {

using Clock = std::chrono::steady_clock;
using EventTest = std::function<bool(const xcb_generic_event_t&)>;

std::uint8_t kindOf(const xcb_generic_event_t& event)
{
    return event.response_type & 0x7F;
}

} // namespace

struct SelectionReader::Session {
    std::unique_ptr<xcb::Connection> connection;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t selection = XCB_ATOM_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    xcb_atom_t incremental = XCB_ATOM_NONE;
    std::unordered_map<xcb_atom_t, std::string> names;

    xcb_connection_t* get() const { return connection->get(); }

    // The first event passing the test, or nothing once the deadline passed
    // or the server went away. Other events are dropped.
    xcb::Reply<xcb_generic_event_t> waitFor(const EventTest& test, Clock::time_point deadline) const
    {
        for (;;) {
            while (xcb_generic_event_t* raw = xcb_poll_for_event(get())) {
                xcb::Reply<xcb_generic_event_t> event(raw);
                if (test(*event))
                    return event;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (connection->broken() || left <= 0)
                return nullptr;
            pollfd socket{xcb_get_file_descriptor(get()), POLLIN, 0};
            ::poll(&socket, 1, static_cast<int>(left));
        }
    }

    // Takes the property's whole value off our window (deleting it, which
    // asks an incremental owner for the next piece); nothing when it is
    // missing or larger than the limit.
    std::optional<SelectionReader::Converted> takeProperty(std::size_t limit)
    {
        const auto units = static_cast<std::uint32_t>(limit / 4 + 1);
        const xcb::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            get(), xcb_get_property(get(), 1, window, property, XCB_ATOM_ANY, 0, units), nullptr));
        if (!reply || reply->type == XCB_ATOM_NONE)
            return std::nullopt;
        if (reply->bytes_after > 0) {
            xcb_delete_property(get(), window, property);
            return std::nullopt;
        }
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        if (length > limit)
            return std::nullopt;
        SelectionReader::Converted converted;
        converted.type = name(reply->type);
        converted.bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                     static_cast<qsizetype>(length));
        return converted;
    }

    std::string name(xcb_atom_t atom)
    {
        if (const auto found = names.find(atom); found != names.end())
            return found->second;
        return names.emplace(atom, connection->atomName(atom)).first->second;
    }

    // Names of many atoms in one round trip's time.
    std::vector<std::string> names32(const std::vector<std::uint32_t>& atoms)
    {
        std::vector<xcb_get_atom_name_cookie_t> asked;
        for (const std::uint32_t atom : atoms)
            if (!names.contains(atom))
                asked.push_back(xcb_get_atom_name(get(), atom));
        std::size_t next = 0;
        for (const std::uint32_t atom : atoms) {
            if (names.contains(atom))
                continue;
            const xcb::Reply<xcb_get_atom_name_reply_t> reply(
                xcb_get_atom_name_reply(get(), asked[next++], nullptr));
            names[atom] = reply ? std::string(xcb_get_atom_name_name(reply.get()),
                                              xcb_get_atom_name_name_length(reply.get()))
                                : std::string();
        }
        std::vector<std::string> found;
        for (const std::uint32_t atom : atoms)
            if (!names[atom].empty())
                found.push_back(names[atom]);
        return found;
    }
};

SelectionReader::SelectionReader(std::string selection, std::chrono::milliseconds patience)
    : selection_(std::move(selection)), patience_(patience)
{
}

SelectionReader::~SelectionReader() = default;

SelectionReader::Session& SelectionReader::session()
{
    if (session_ && !session_->connection->broken())
        return *session_;
    session_.reset();
    auto fresh = std::make_unique<Session>();
    fresh->connection = xcb::Connection::open();
    if (!fresh->connection)
        throw PasteboardUnanswered("the X server cannot be reached");
    fresh->window = xcb::createHelperWindow(*fresh->connection);
    fresh->selection = fresh->connection->atom(selection_);
    fresh->property = fresh->connection->atom("_QUILLMERE_SELECTION");
    fresh->incremental = fresh->connection->atom("INCR");
    session_ = std::move(fresh);
    return *session_;
}

void SelectionReader::giveUp(std::string_view what)
{
    session_.reset();
    throw PasteboardUnanswered(std::string(what));
}

std::vector<std::string> SelectionReader::targets()
{
    const auto converted = convert("TARGETS");
    if (!converted || converted->bytes.size() % 4 != 0)
        return {};
    std::vector<std::uint32_t> atoms(std::size_t(converted->bytes.size()) / 4);
    std::memcpy(atoms.data(), converted->bytes.constData(), atoms.size() * 4);
    const std::lock_guard lock(mutex_);
    return session().names32(atoms);
}

std::optional<SelectionReader::Converted> SelectionReader::convert(std::string_view target)
{
    const std::lock_guard lock(mutex_);
    Session& s = session();
    const xcb::Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(s.get(), xcb_get_selection_owner(s.get(), s.selection), nullptr));
    if (!owner || owner->owner == XCB_NONE)
        return std::nullopt;
    const xcb_atom_t targetAtom = s.connection->atom(target);
    xcb_delete_property(s.get(), s.window, s.property);
    xcb_convert_selection(s.get(), s.window, s.selection, targetAtom, s.property, XCB_CURRENT_TIME);
    s.connection->flush();

    const auto started = Clock::now();
    const auto notify = s.waitFor(
        [&](const xcb_generic_event_t& event) {
            if (kindOf(event) != XCB_SELECTION_NOTIFY)
                return false;
            const auto& n = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
            return n.requestor == s.window && n.selection == s.selection && n.target == targetAtom;
        },
        started + patience_);
    if (!notify)
        giveUp("the clipboard owner did not answer");
    if (reinterpret_cast<const xcb_selection_notify_event_t&>(*notify).property == XCB_ATOM_NONE)
        return std::nullopt;

    auto first = s.takeProperty(maxBytes);
    if (!first || first->type != "INCR")
        return first;

    // Incremental: every deletion asks for the next piece; an empty piece ends it.
    Converted whole;
    const auto ends = started + transferLimit;
    for (;;) {
        const auto piece = s.waitFor(
            [&](const xcb_generic_event_t& event) {
                if (kindOf(event) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                return p.window == s.window && p.atom == s.property && p.state == XCB_PROPERTY_NEW_VALUE;
            },
            std::min(Clock::now() + patience_, ends));
        if (!piece)
            giveUp("the clipboard owner stopped in the middle of a transfer");
        auto next = s.takeProperty(maxBytes - std::size_t(whole.bytes.size()));
        if (!next) {
            // Too large: leave the owner waiting on a window that is gone.
            session_.reset();
            return std::nullopt;
        }
        if (next->bytes.isEmpty())
            return whole;
        if (whole.type.empty())
            whole.type = next->type;
        whole.bytes.append(next->bytes);
    }
}

} // namespace quillmere::desktop
