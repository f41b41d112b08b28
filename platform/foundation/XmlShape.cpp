#include "platform/foundation/XmlShape.h"

namespace quillmere::propertylist {

namespace {

bool isNameEnd(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '/' || c == '>';
}

std::string_view tagName(std::string_view xml, std::size_t from)
{
    std::size_t end = from;
    while (end < xml.size() && !isNameEnd(xml[end]))
        ++end;
    return xml.substr(from, end - from);
}

bool isContainer(std::string_view name)
{
    return name == "array" || name == "dict";
}

} // namespace

bool xmlShapeWithin(std::string_view xml, std::size_t maxDepth, std::size_t maxElements)
{
    std::size_t depth = 0;
    std::size_t elements = 0;
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = xml.substr(at);
        std::string_view opener = "<";
        std::string_view closer = ">";
        if (rest.starts_with("<!--"))
            opener = "<!--", closer = "-->";
        else if (rest.starts_with("<![CDATA["))
            opener = "<![CDATA[", closer = "]]>";
        else if (rest.starts_with("<?"))
            opener = "<?", closer = "?>";
        const std::size_t end = xml.find(closer, at + opener.size());
        if (end == std::string_view::npos)
            return false;
        if (rest.starts_with("</")) {
            if (isContainer(tagName(xml, at + 2)) && depth > 0)
                --depth;
        } else if (!rest.starts_with("<!") && !rest.starts_with("<?")) {
            const bool selfClosing = xml[end - 1] == '/';
            if (++elements > maxElements || (isContainer(tagName(xml, at + 1)) && !selfClosing && ++depth > maxDepth))
                return false;
        }
        at = end + closer.size();
    }
    return true;
}

} // namespace quillmere::propertylist
