// Keeps the library non-empty while its folder fills up.
namespace quillmere::detail { void foundationAnchor() {} }
