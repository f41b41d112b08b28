#pragma once

#include "core/capture/DocumentColor.h"
#include "core/capture/RectMath.h"
#include "core/capture/TextPatch.h"
#include "core/support/Uuid.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillmere {

class TextMeasurer;

// One mark on a screenshot. Geometry is in pixels of the unedited picture,
// origin at its top-left corner, y downwards.
struct Annotation {
    // New words painted over one recognised line of text in the picture.
    struct Retext {
        Rect line;                // the recognised line's box
        Rect cover;               // the area around it that belongs to the line
        std::vector<Rect> chars;  // one box per character of `original`
        std::string original;     // the recognised text
        std::string text;         // the line as the user edited it
        double fontSize = 0;
        DocumentColor fill;       // the line's background
        DocumentColor ink;        // the new words' colour
        Vector offset;            // how far the user moved the new words
        bool inkChosen = false;
        double weight = 0;        // system font weight, platform scale (regular 0)
        std::optional<double> fittedSize;

        // Whether `chars` has one box per character of `original`.
        bool boxesMatch() const;
        // Unchanged leading and trailing characters; 0 and 0 when the boxes do not match.
        TextPatch::Unchanged unchanged() const;
        // The font size in use: the fitted one when there is one.
        double size() const;
        // The new words: `text` without its unchanged head and tail.
        std::string inserted() const;

        struct Span {
            double start = 0;
            double end = 0;
            friend bool operator==(const Span&, const Span&) = default;
        };
        // Horizontal extent of the characters the new words replace.
        Span span() const;
        // Where the new words are drawn.
        Rect textRect(const TextMeasurer& measurer) const;
        // The picture's pixels of the line's unchanged end, when there is one.
        std::optional<Rect> tailArea() const;
        // Where that tail is drawn.
        Point tailOrigin(const TextMeasurer& measurer) const;
        // The area painted with `fill`.
        Rect paintedCover(const TextMeasurer& measurer) const;

        nlohmann::ordered_json toJson() const;
        static Retext fromJson(const nlohmann::json& object);

        friend bool operator==(const Retext&, const Retext&) = default;
    };

    // What the mark is and where it lies: twelve cases, numbered in this order.
    struct Shape {
        struct Arrow {
            Point tail;
            Point tip;
            friend bool operator==(const Arrow&, const Arrow&) = default;
        };
        struct Rectangle {
            Rect rect;
            friend bool operator==(const Rectangle&, const Rectangle&) = default;
        };
        struct Ellipse {
            Rect rect;
            friend bool operator==(const Ellipse&, const Ellipse&) = default;
        };
        struct Line {
            Point start;
            Point end;
            friend bool operator==(const Line&, const Line&) = default;
        };
        struct Pen {
            std::vector<Point> points;
            friend bool operator==(const Pen&, const Pen&) = default;
        };
        struct Highlighter {
            std::vector<Point> points;
            friend bool operator==(const Highlighter&, const Highlighter&) = default;
        };
        struct Text {
            Point origin; // top-left corner of the text's box
            std::string string;
            double fontSize = 0;
            friend bool operator==(const Text&, const Text&) = default;
        };
        struct Counter {
            Point center;
            std::int64_t number = 0;
            friend bool operator==(const Counter&, const Counter&) = default;
        };
        struct Pixelate {
            Rect rect;
            friend bool operator==(const Pixelate&, const Pixelate&) = default;
        };
        struct Blur {
            Rect rect;
            friend bool operator==(const Blur&, const Blur&) = default;
        };
        struct Spotlight {
            Rect rect;
            friend bool operator==(const Spotlight&, const Spotlight&) = default;
        };

        enum class Case { arrow, rectangle, ellipse, line, pen, highlighter, text, counter, pixelate, blur, spotlight, retext };

        std::variant<Arrow, Rectangle, Ellipse, Line, Pen, Highlighter, Text, Counter, Pixelate, Blur, Spotlight, Retext> value;

        Case kind() const { return static_cast<Case>(value.index()); }
        // The case name, as the stored form spells it.
        static std::string_view name(Case kind);
        template <class T>
        const T* as() const { return std::get_if<T>(&value); }

        // The five cases whose payload is one rectangle.
        bool isBox() const;
        // The rectangle of a box case; none for the others.
        std::optional<Rect> box() const;

        nlohmann::ordered_json toJson() const;
        static Shape fromJson(const nlohmann::json& object);

        friend bool operator==(const Shape&, const Shape&) = default;
    };

    Uuid id;
    Shape shape;
    DocumentColor color;
    double width = 0; // stroke width in picture pixels

    // Geometry ---------------------------------------------------------------

    // The area the mark covers; the null rect for a stroke without points.
    Rect bounds(const TextMeasurer& measurer) const;
    // The points the select tool can drag, in a fixed order.
    std::vector<Point> handles() const;
    // Whether a click at the point picks the mark; `tolerance` in picture pixels.
    bool hit(Point point, double tolerance, const TextMeasurer& measurer) const;
    // A copy moved by the vector (a retext mark moves only its new words).
    Annotation moved(Vector by) const;
    // A copy with that handle dragged to the point; other shapes come back unchanged.
    Annotation reshaped(std::size_t handle, Point to) const;

    // Radius of a counter's disc for a stroke width.
    static double counterRadius(double width);

    // Stored form -------------------------------------------------------------

    // Throws FileError (writeUnknown) when a number cannot be written.
    nlohmann::ordered_json toJson() const;
    // Throws json::DecodingError or FileError (readCorruptFile); see DocumentColor.
    static Annotation fromJson(const nlohmann::json& object);

    friend bool operator==(const Annotation&, const Annotation&) = default;
};

} // namespace quillmere
