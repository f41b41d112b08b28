#pragma once

#include <string_view>

// The history database's schema, statement by statement. These texts are a
// stored format: the MCP server and older copies read the same file.
namespace quillmere::schema {

inline constexpr std::string_view clip = "CREATE TABLE IF NOT EXISTS clip (\n"
                                         "    id INTEGER PRIMARY KEY,\n"
                                         "    kind TEXT NOT NULL,\n"
                                         "    text TEXT NOT NULL,\n"
                                         "    rich TEXT,\n"
                                         "    image TEXT,\n"
                                         "    ocr TEXT,\n"
                                         "    app TEXT,\n"
                                         "    hash BLOB NOT NULL,\n"
                                         "    created REAL NOT NULL,\n"
                                         "    used REAL NOT NULL,\n"
                                         "    pinned INTEGER NOT NULL DEFAULT 0,\n"
                                         "    ttl REAL)";
inline constexpr std::string_view clipHash = "CREATE INDEX IF NOT EXISTS clip_hash ON clip(hash)";
inline constexpr std::string_view clipUsed = "CREATE INDEX IF NOT EXISTS clip_used ON clip(used)";
inline constexpr std::string_view clipOrder = "CREATE INDEX IF NOT EXISTS clip_order ON clip(pinned DESC, used DESC)";
inline constexpr std::string_view clipFts =
    "CREATE VIRTUAL TABLE IF NOT EXISTS clip_fts USING fts5(body, tokenize='trigram')";
inline constexpr std::string_view collection = "CREATE TABLE IF NOT EXISTS collection (\n"
                                               "    id INTEGER PRIMARY KEY,\n"
                                               "    name TEXT NOT NULL,\n"
                                               "    symbol TEXT NOT NULL,\n"
                                               "    position INTEGER NOT NULL DEFAULT 0)";
inline constexpr std::string_view collectionItem = "CREATE TABLE IF NOT EXISTS collection_item (\n"
                                                   "    collection INTEGER NOT NULL,\n"
                                                   "    clip INTEGER NOT NULL,\n"
                                                   "    added REAL NOT NULL,\n"
                                                   "    PRIMARY KEY (collection, clip))";
inline constexpr std::string_view collectionItemClip =
    "CREATE INDEX IF NOT EXISTS collection_item_clip ON collection_item(clip)";

// The eleven columns every clip-producing query selects, in row order.
inline constexpr std::string_view clipColumns = "id, kind, text, rich, image, ocr, app, created, used, pinned, ttl";
inline constexpr std::string_view prefixedClipColumns =
    "c.id, c.kind, c.text, c.rich, c.image, c.ocr, c.app, c.created, c.used, c.pinned, c.ttl";

} // namespace quillmere::schema
