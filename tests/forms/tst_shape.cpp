// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The background shape: what each kind paints, and the area a change of
// kind or colour repaints.

#include <QImage>
#include <QtTest>

#include "forms/shape.h"

class TestShape : public QObject {
    Q_OBJECT

private slots:
    void drawnAreaCoversEveryPixelPainted_data();
    void drawnAreaCoversEveryPixelPainted();
};

void TestShape::drawnAreaCoversEveryPixelPainted_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<qreal>("pixelRatio");
    const struct {
        const char *name;
        QSize box;
    } boxes[] = {
        // The main window's shape, 7815 by 3495 twips: its square kinds
        // take 233 of 521 columns, from 144 on.
        {"the design's 521 x 233", {521, 233}},
        {"tall, 233 x 521", {233, 521}},
        {"an odd square, 101 x 101", {101, 101}},
        {"small, 9 x 6", {9, 6}},
    };
    const char *const kinds[] = {"rectangle",         "square",        "oval", "circle",
                                 "rounded rectangle", "rounded square"};
    for (const auto &[name, box] : boxes)
        for (int kind = 0; kind < 6; ++kind)
            for (const qreal ratio : {1.0, 2.0})
                QTest::addRow("%s, %s, at %g device pixels a pixel", kinds[kind], name, ratio)
                    << kind << box << ratio;
}

// The shape drawn alone on a transparent image: every pixel it touches,
// antialiasing and all, lies in the area a change repaints, or the old
// shape's edge would stay on the screen.
void TestShape::drawnAreaCoversEveryPixelPainted()
{
    QFETCH(int, kind);
    QFETCH(QSize, box);
    QFETCH(qreal, pixelRatio);
    QWidget parent;
    forms::Shape shape(&parent);
    shape.setGeometry(QRect(QPoint(), box));
    shape.setShape(kind);
    shape.setBackColor(0x00FFFF00);

    QImage painted(box * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    painted.setDevicePixelRatio(pixelRatio);
    painted.fill(Qt::transparent);
    shape.render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);

    const QRect area = shape.drawnArea(kind);
    QVERIFY(shape.rect().contains(area));
    int touched = 0;
    for (int y = 0; y < painted.height(); ++y) {
        for (int x = 0; x < painted.width(); ++x) {
            if (qAlpha(painted.pixel(x, y)) == 0)
                continue;
            ++touched;
            const QPoint at(int(x / pixelRatio), int(y / pixelRatio));
            // The message is made only for a pixel outside.
            if (!area.contains(at))
                QFAIL(qPrintable(QStringLiteral("%1,%2 painted outside %3,%4 %5x%6")
                                     .arg(at.x())
                                     .arg(at.y())
                                     .arg(area.x())
                                     .arg(area.y())
                                     .arg(area.width())
                                     .arg(area.height())));
        }
    }
    QVERIFY(touched > 0);
}

QTEST_MAIN(TestShape)
#include "tst_shape.moc"
