#include "core/history/Snippet.h"

#include "core/support/CharacterClass.h"
#include "core/support/Characters.h"
#include "core/support/JsonRead.h"
#include "core/support/JsonWriter.h"

namespace quillmere {

bool Snippet::isUsable() const
{
    if (text.empty())
        return false;
    const auto characters = chars::split(abbreviation);
    if (characters.size() < 2)
        return false;
    for (const auto character : characters) {
        if (charset::isUnicodeWhiteSpace(chars::firstScalar(character)))
            return false;
    }
    return true;
}

const std::vector<Snippet>& Snippet::examples()
{
    static const std::vector<Snippet> samples = {
        {Uuid::random(), ";date", "{date}"},
        {Uuid::random(), ";now", "{date} {time}"},
        {Uuid::random(), ";shrug", "\u00AF\\_(\u30C4)_/\u00AF"},
    };
    return samples;
}

nlohmann::ordered_json Snippet::toJson() const
{
    nlohmann::ordered_json object;
    object["id"] = id.string();
    object["abbreviation"] = abbreviation;
    object["text"] = text;
    return object;
}

Snippet Snippet::fromJson(const nlohmann::json& object)
{
    const auto idText = json::requiredString(object, "id");
    const auto parsed = Uuid::parse(idText);
    if (!parsed)
        throw json::DecodingError(json::DecodingError::Kind::dataCorrupted, "Invalid UUID string: " + idText);
    return Snippet{*parsed, json::requiredString(object, "abbreviation"), json::requiredString(object, "text")};
}

std::string Snippet::encodeList(const std::vector<Snippet>& snippets)
{
    // Written straight out, as the writer writes the array of `toJson`
    // objects: every keystroke in a snippet stores the whole list.
    std::string out = "[";
    for (const auto& snippet : snippets) {
        if (out.size() > 1)
            out += ',';
        out += "{\"id\":";
        json::appendQuoted(out, snippet.id.string());
        out += ",\"abbreviation\":";
        json::appendQuoted(out, snippet.abbreviation);
        out += ",\"text\":";
        json::appendQuoted(out, snippet.text);
        out += '}';
    }
    out += ']';
    return out;
}

std::vector<Snippet> Snippet::decodeList(std::string_view data)
{
    const auto parsed = nlohmann::json::parse(data);
    if (!parsed.is_array())
        throw json::DecodingError(json::DecodingError::Kind::typeMismatch, "Expected an array of snippets.");
    std::vector<Snippet> snippets;
    snippets.reserve(parsed.size());
    for (const auto& element : parsed)
        snippets.push_back(fromJson(element));
    return snippets;
}

} // namespace quillmere
