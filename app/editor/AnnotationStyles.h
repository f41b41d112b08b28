#pragma once

#include "core/capture/AnnotationStyle.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace quillmere {

class UserDefaults;

// The four style slots, kept as JSON under "editor.styles". Main thread only.
class AnnotationStyles final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kKey = "editor.styles";
    static constexpr int kPaletteCount = 8;
    static constexpr int kMinimumPoints = 8;
    static constexpr int kMaximumPoints = 96;

    // Starts from the defaults and takes the stored slots only when all four are sound.
    explicit AnnotationStyles(UserDefaults& defaults, QObject* parent = nullptr);

    // Over the standard defaults, made on first use.
    static AnnotationStyles& shared();

    static const std::vector<AnnotationStyle>& defaultSlots();

    const std::vector<AnnotationStyle>& styleSlots() const { return slots_; }

    // Replaces one slot and stores all of them; an index outside the slots does nothing.
    void save(const AnnotationStyle& style, int index);

    // The stored form and its reading: none for anything but a list of well-typed styles.
    static std::string encode(const std::vector<AnnotationStyle>& styles);
    static std::optional<std::vector<AnnotationStyle>> decode(const std::string& json);

signals:
    void slotsChanged();

private:
    UserDefaults& defaults_;
    std::vector<AnnotationStyle> slots_;
};

} // namespace quillmere
