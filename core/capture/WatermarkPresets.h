#pragma once

#include "core/capture/Watermark.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The user's saved watermarks (1 to 5, distinct ids) and the selected one.
class WatermarkPresets {
public:
    static constexpr int maxCount = 5;

    // Normalises: first five, repeated ids renewed, never empty, a valid selection.
    WatermarkPresets(std::vector<Watermark> items, std::optional<Uuid> selectedID);

    static WatermarkPresets factory(const std::string& signature, const std::string& confidential,
                                    const std::string& confidentialLine);

    // The stored list, or what `fallback` makes when the data is absent or unreadable.
    static WatermarkPresets decode(const std::optional<std::string>& data,
                                   const std::function<WatermarkPresets()>& fallback);

    const std::vector<Watermark>& items() const { return items_; }
    const Uuid& selectedID() const { return selectedID_; }

    const Watermark& selected() const;
    bool canAdd() const { return static_cast<int>(items_.size()) < maxCount; }
    bool canDelete() const { return items_.size() >= 2; }
    std::optional<Watermark> preset(const std::optional<Uuid>& id) const;

    void select(const Uuid& id);
    void update(const Watermark& watermark);
    std::optional<Watermark> add(const std::string& named);
    std::optional<Watermark> duplicate(const Uuid& id, const std::string& suffix);
    void rename(const Uuid& id, std::string_view to);
    void remove(const Uuid& id); // "delete"
    void move(const Uuid& id, int by);

    nlohmann::ordered_json toJson() const;
    // Throws json::DecodingError when either key or any watermark is unreadable.
    static WatermarkPresets fromJson(const nlohmann::json& object);
    std::string encoded() const;

    friend bool operator==(const WatermarkPresets&, const WatermarkPresets&) = default;

private:
    std::string uniqueName(const std::string& base) const;
    std::vector<Watermark>::iterator find(const Uuid& id);

    std::vector<Watermark> items_;
    Uuid selectedID_;
};

} // namespace quillmere
