#pragma once

#include "app/editor/AnnotationCanvas.h"
#include "app/editor/AnnotationModel.h"
#include "platform/desktop/QtKeys.h"
#include "tests/app/base/ShellFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quillmere::testing {

// The window around the canvas: records the keys the canvas passes on.
struct KeyHost : QWidget {
    std::vector<int> passedOn;
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta)
            passedOn.push_back(key);
        event->accept();
    }
};

// A 400 × 300 picture of scale 2 in a 200 × 150 point canvas on the
// simulated 2× screen: view points are picture pixels halved, and device
// pixels are picture pixels.
struct CanvasFixture : ::testing::Test {
    ShellFixture shell;
    Preferences& prefs = shell.start();
    std::unique_ptr<AnnotationModel> model;
    KeyHost host;
    AnnotationCanvas* canvas = nullptr;

    static QImage picture()
    {
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        for (int y = 0; y < 300; y += 20)
            p.fillRect(0, y, 400, 20, QColor::fromHsv((y * 3) % 360, 60, 230));
        p.fillRect(40, 40, 120, 80, QColor(30, 30, 40));
        p.fillRect(240, 160, 120, 100, QColor(250, 250, 250));
        return image;
    }

    void SetUp() override { open(); }

    void open(AnnotationModel::Setup setup = {})
    {
        if (setup.image.isNull())
            setup.image = picture();
        setup.scale = 2;
        setup.preferences = &prefs;
        delete canvas;
        model = std::make_unique<AnnotationModel>(std::move(setup));
        canvas = new AnnotationCanvas(*model, &host);
        canvas->setGeometry(0, 0, 200, 150);
        host.resize(200, 150);
        host.show();
        host.activateWindow();
        canvas->setFocus();
        QCoreApplication::processEvents();
    }

    QPointF view(Point q) const
    {
        const auto f = canvas->fit();
        return f.origin + QPointF(q.x, q.y) * f.scale;
    }

    void mouse(QEvent::Type type, Point q, Qt::KeyboardModifiers modifiers = {})
    {
        const QPointF p = view(q);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, p, canvas->mapToGlobal(p), Qt::LeftButton, held, modifiers);
        QApplication::sendEvent(canvas, &event);
    }

    void drag(Point from, Point to, Qt::KeyboardModifiers modifiers = {}, int steps = 3)
    {
        mouse(QEvent::MouseButtonPress, from, modifiers);
        for (int i = 1; i <= steps; ++i)
            mouse(QEvent::MouseMove,
                  {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}, modifiers);
        mouse(QEvent::MouseButtonRelease, to, modifiers);
    }

    void click(Point at, Qt::KeyboardModifiers modifiers = {})
    {
        mouse(QEvent::MouseButtonPress, at, modifiers);
        mouse(QEvent::MouseButtonRelease, at, modifiers);
    }

    void doubleClick(Point at)
    {
        click(at);
        mouse(QEvent::MouseButtonDblClick, at);
        mouse(QEvent::MouseButtonRelease, at);
    }

    // A key typed into whatever has the focus, as the window delivers it.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : canvas;
        QTest::keyClick(target, key, modifiers);
    }

    // Words committed by an input method into the open field.
    void commitWords(const QString& words)
    {
        ASSERT_NE(canvas->textField(), nullptr);
        QInputMethodEvent composing(QStringLiteral("x"), {});
        QApplication::sendEvent(canvas->textField(), &composing);
        QInputMethodEvent commit;
        commit.setCommitString(words);
        QApplication::sendEvent(canvas->textField(), &commit);
    }

    std::vector<Annotation> marks() const { return model->edit().values(); }

    Annotation addMark(Annotation::Shape shape)
    {
        Annotation mark = model->makeAnnotation(std::move(shape));
        model->add(mark);
        return mark;
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace quillmere::testing
