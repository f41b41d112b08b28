#include "platform/foundation/BinaryPropertyList.h"

#include "core/support/Utf8.h"
#include "platform/foundation/PropertyListLimits.h"
#include "platform/foundation/PropertyListDates.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quillmere::propertylist {

namespace {

struct Damaged {};

constexpr std::size_t headerSize = 8;
constexpr std::size_t trailerSize = 32;

enum Kind : std::uint8_t {
    simple = 0x0,
    integer = 0x1,
    real = 0x2,
    date = 0x3,
    data = 0x4,
    asciiText = 0x5,
    utf16Text = 0x6,
    uid = 0x8,
    array = 0xA,
    dictionary = 0xD,
};

// One object's marker and where its content lies.
struct Object {
    std::uint8_t kind = 0;
    std::uint8_t info = 0;
    std::uint64_t count = 0; // elements of texts, data and containers
    std::size_t payload = 0;

    bool isContainer() const { return kind == array || kind == dictionary; }
    std::uint64_t contentBytes() const { return kind == data || kind == asciiText ? count : kind == utf16Text ? count * 3 : 0; }
    std::uint64_t children() const { return kind == dictionary ? count * 2 : kind == array ? count : 0; }
};

class BinaryReader {
public:
    explicit BinaryReader(std::string_view bytes) : bytes_(bytes)
    {
        if (bytes.size() < headerSize + 1 + trailerSize || bytes.substr(0, headerSize) != "bplist00")
            throw Damaged{};
        const std::size_t trailer = bytes.size() - trailerSize;
        offsetSize_ = static_cast<std::uint8_t>(bytes[trailer + 6]);
        refSize_ = static_cast<std::uint8_t>(bytes[trailer + 7]);
        objectCount_ = number(trailer + 8, 8);
        top_ = number(trailer + 16, 8);
        table_ = number(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 || objectCount_ == 0
            || objectCount_ > maxValues || top_ >= objectCount_ || table_ <= headerSize || table_ > trailer
            || objectCount_ > (trailer - table_) / offsetSize_)
            throw Damaged{};
    }

    PropertyValue read()
    {
        checkShape();
        auto root = value(top_, 0);
        if (!root)
            throw Damaged{};
        return std::move(*root);
    }

private:
    std::uint64_t number(std::size_t at, std::size_t width) const
    {
        std::uint64_t result = 0;
        for (std::size_t i = 0; i < width; ++i)
            result = result << 8 | static_cast<std::uint8_t>(bytes_[at + i]);
        return result;
    }

    Object objectAt(std::uint64_t index) const
    {
        const std::uint64_t offset = number(table_ + index * offsetSize_, offsetSize_);
        if (offset < headerSize || offset >= table_)
            throw Damaged{};
        const auto end = static_cast<std::size_t>(table_);
        auto at = static_cast<std::size_t>(offset);
        const auto marker = static_cast<std::uint8_t>(bytes_[at++]);
        Object object{static_cast<std::uint8_t>(marker >> 4), static_cast<std::uint8_t>(marker & 0xF), 0, at};
        std::uint64_t size = 0;
        switch (object.kind) {
        case simple:
            if (object.info != 0x8 && object.info != 0x9)
                throw Damaged{};
            break;
        case integer:
            if (object.info > 4)
                throw Damaged{};
            size = std::uint64_t{1} << object.info;
            break;
        case real:
            if (object.info != 2 && object.info != 3)
                throw Damaged{};
            size = std::uint64_t{1} << object.info;
            break;
        case date:
            if (object.info != 3)
                throw Damaged{};
            size = 8;
            break;
        case uid:
            size = object.info + 1u;
            break;
        case data:
        case asciiText:
        case utf16Text:
        case array:
        case dictionary: {
            object.count = object.info;
            if (object.info == 0xF) {
                // The length follows as an integer object of 1 to 8 bytes.
                if (at >= end)
                    throw Damaged{};
                const auto lengthMarker = static_cast<std::uint8_t>(bytes_[at++]);
                const std::size_t width = std::size_t{1} << (lengthMarker & 0xF);
                if (lengthMarker >> 4 != integer || (lengthMarker & 0xF) > 3 || width > end - at)
                    throw Damaged{};
                object.count = number(at, width);
                at += width;
                object.payload = at;
            }
            const std::uint64_t unit = object.kind == utf16Text ? 2
                : object.kind == array                          ? refSize_
                : object.kind == dictionary                     ? 2u * refSize_
                                                                : 1;
            if (object.count > (end - at) / unit)
                throw Damaged{};
            size = object.count * unit;
            break;
        }
        default:
            throw Damaged{};
        }
        if (size > end - at)
            throw Damaged{};
        return object;
    }

    std::uint64_t child(const Object& container, std::uint64_t position) const
    {
        const std::uint64_t index = number(container.payload + position * refSize_, refSize_);
        if (index >= objectCount_)
            throw Damaged{};
        return index;
    }

    // Walks the graph without recursion before anything is built: refuses
    // cycles, nesting past the bound and shared objects that would stand
    // for too many values or bytes.
    void checkShape()
    {
        struct Weight {
            std::uint64_t values = 0;
            std::uint64_t bytes = 0;
        };
        enum : std::uint8_t { unseen, open, done };
        std::vector<std::uint8_t> state(objectCount_, unseen);
        std::vector<Weight> weights(objectCount_);
        struct Frame {
            std::uint64_t index;
            Object object;
            std::uint64_t next = 0;
            Weight weight{1, 0};
        };
        std::vector<Frame> stack;
        const auto enter = [&](std::uint64_t index) -> std::optional<Weight> {
            if (state[index] == done)
                return weights[index];
            if (state[index] == open)
                throw Damaged{};
            const Object object = objectAt(index);
            if (!object.isContainer()) {
                state[index] = done;
                weights[index] = Weight{1, object.contentBytes()};
                return weights[index];
            }
            if (stack.size() >= maxNesting)
                throw Damaged{};
            state[index] = open;
            stack.push_back(Frame{index, object});
            return std::nullopt;
        };
        const auto add = [&](Weight weight) {
            auto& total = stack.back().weight;
            total.values += weight.values;
            total.bytes += weight.bytes;
            if (total.values > maxValues || total.bytes > maxValueBytes)
                throw Damaged{};
        };
        if (const auto leaf = enter(top_); leaf && leaf->bytes > maxValueBytes)
            throw Damaged{};
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next < frame.object.children()) {
                if (const auto weight = enter(child(frame.object, frame.next++)))
                    add(*weight);
                continue;
            }
            const Frame finished = frame;
            state[finished.index] = done;
            weights[finished.index] = finished.weight;
            stack.pop_back();
            if (!stack.empty())
                add(finished.weight);
        }
    }

    std::string text(const Object& object) const
    {
        const auto count = static_cast<std::size_t>(object.count);
        if (object.kind == asciiText) {
            const std::string_view ascii = bytes_.substr(object.payload, count);
            for (const char c : ascii) {
                if (c == '\0' || static_cast<unsigned char>(c) >= 0x80)
                    throw Damaged{};
            }
            return std::string(ascii);
        }
        std::u16string units(count, u'\0');
        for (std::size_t i = 0; i < count; ++i) {
            units[i] = static_cast<char16_t>(number(object.payload + 2 * i, 2));
            if (units[i] == 0)
                throw Damaged{};
        }
        // Lone surrogates have no UTF-8 form.
        for (std::size_t i = 0; i < count; ++i) {
            const char16_t unit = units[i];
            if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
                ++i;
            else if (unit >= 0xD800 && unit < 0xE000)
                throw Damaged{};
        }
        return utf8::fromUtf16(units);
    }

    std::string key(std::uint64_t index) const
    {
        const Object object = objectAt(index);
        if (object.kind != asciiText && object.kind != utf16Text)
            throw Damaged{};
        return text(object);
    }

    // Depth is bounded by checkShape, so recursion stays shallow.
    std::optional<PropertyValue> value(std::uint64_t index, std::size_t depth) const
    {
        if (depth > maxNesting)
            throw Damaged{};
        const Object object = objectAt(index);
        switch (object.kind) {
        case simple:
            return PropertyValue(object.info == 0x9);
        case integer:
            // Sixteen-byte integers keep their value in the low eight bytes;
            // shorter ones are unsigned, eight bytes are signed.
            if (object.info == 4)
                return PropertyValue(static_cast<std::int64_t>(number(object.payload + 8, 8)));
            return PropertyValue(static_cast<std::int64_t>(number(object.payload, std::size_t{1} << object.info)));
        case real:
            return PropertyValue(realAt(object.payload, object.info == 2 ? 4 : 8));
        case date: {
            auto moment = storableDate(realAt(object.payload, 8));
            if (!moment)
                throw Damaged{};
            return PropertyValue(*moment);
        }
        case data: {
            const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes_.data() + object.payload);
            return PropertyValue(PropertyData(begin, begin + object.count));
        }
        case asciiText:
        case utf16Text:
            return PropertyValue(text(object));
        case array: {
            PropertyValue::Array items;
            items.reserve(static_cast<std::size_t>(object.count));
            for (std::uint64_t i = 0; i < object.count; ++i) {
                if (auto item = value(child(object, i), depth + 1))
                    items.push_back(std::move(*item));
            }
            return PropertyValue(std::move(items));
        }
        case dictionary: {
            PropertyValue::Dictionary entries;
            for (std::uint64_t i = 0; i < object.count; ++i) {
                std::string name = key(child(object, i));
                if (auto item = value(child(object, object.count + i), depth + 1))
                    entries.insert_or_assign(std::move(name), std::move(*item));
            }
            return PropertyValue(std::move(entries));
        }
        default:
            return std::nullopt; // uids: not values of ours
        }
    }

    double realAt(std::size_t at, std::size_t width) const
    {
        const std::uint64_t raw = number(at, width);
        if (width == 4) {
            const auto bits = static_cast<std::uint32_t>(raw);
            float single = 0;
            std::memcpy(&single, &bits, sizeof single);
            return single;
        }
        double result = 0;
        std::memcpy(&result, &raw, sizeof result);
        return result;
    }

    std::string_view bytes_;
    std::uint8_t offsetSize_ = 0;
    std::uint8_t refSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t top_ = 0;
    std::uint64_t table_ = 0;
};

} // namespace

std::optional<PropertyValue> decodeBinary(std::string_view bytes)
{
    try {
        return BinaryReader(bytes).read();
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

} // namespace quillmere::propertylist
