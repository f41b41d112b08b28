#pragma once

#include "app/editor/AnnotationModel.h"
#include "tests/app/base/ShellFixture.h"

#include <QColor>
#include <QImage>
#include <QTest>

#include <memory>

namespace quillmere::testing {

inline QImage plainPicture(int width, int height, QColor color = QColor(40, 160, 90))
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(color);
    return picture;
}

inline Annotation::Shape arrowShape(double x0, double y0, double x1, double y1)
{
    return {Annotation::Shape::Arrow{{x0, y0}, {x1, y1}}};
}

inline Annotation::Shape boxShape(double x, double y, double w, double h)
{
    return {Annotation::Shape::Rectangle{makeRect(x, y, w, h)}};
}

inline Annotation::Shape textShape(double x, double y, std::string string, double size)
{
    return {Annotation::Shape::Text{{x, y}, std::move(string), size}};
}

// A model that leaves the user's settings alone, over a plain picture.
inline std::unique_ptr<AnnotationModel> plainModel(int width = 400, int height = 300)
{
    return std::make_unique<AnnotationModel>(AnnotationModel::Setup{.image = plainPicture(width, height)});
}

// Waits for queued results from the thread pool.
template <class Condition>
bool settles(Condition condition)
{
    return QTest::qWaitFor(condition, 10000);
}

} // namespace quillmere::testing
