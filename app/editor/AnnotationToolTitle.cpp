#include "app/editor/AnnotationToolTitle.h"

#include "app/base/L.h"

namespace quillmere {

QString toolTitle(AnnotationTool tool)
{
    return L(std::string(AnnotationTools::title(tool)));
}

} // namespace quillmere
