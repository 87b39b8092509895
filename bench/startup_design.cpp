// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The design floor for the start-up figures: Form1's first frame as its
// design draws it, put together from Qt's own widgets alone, none of the
// program's code. The same size and border, the same texts in the same
// faces and sizes (the embedded Garamond registered from the resources as
// the program registers it), the same colours, the focus in the name box
// and the I-beam over the window. What the program takes beyond this is
// what it adds to its design.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "bench/designfont.h"
#include "bench/firstpaint.h"

namespace {

// Form1's design values, in pixels at 15 twips each.
constexpr QRgb navy = 0x000040;
constexpr QRgb cyan = 0x00FFFF;
constexpr QRgb teal = 0x00C0C0;
constexpr int clientWidth = 521, clientHeight = 228; // 7815 x 3420 twips
constexpr int border = 1;

QPalette withColor(QPalette palette, QPalette::ColorRole role, QColor color)
{
    palette.setColor(role, color);
    return palette;
}

// Shape1: a rectangle filled navy with a black outline, a little taller
// than the window, so its bottom edge is cut off.
class Rectangle : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(navy));
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

QLabel *label(QWidget *parent, const char *caption, QRect geometry, QColor color)
{
    auto *result = new QLabel(QString::fromUtf8(caption), parent);
    result->setGeometry(geometry);
    result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    result->setWordWrap(true);
    result->setTextFormat(Qt::PlainText);
    result->setPalette(withColor(result->palette(), QPalette::WindowText, color));
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    for (const char *face :
         {":/fonts/VantrelGaramond-Regular.otf", ":/fonts/VantrelGaramond-Bold.otf"})
        QFontDatabase::addApplicationFont(QLatin1String(face));
    QFont::insertSubstitution(QStringLiteral("Garamond"), QStringLiteral("Vantrel Garamond"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));

    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(clientWidth + 2 * border, clientHeight + 2 * border);
    window.setPalette(withColor(window.palette(), QPalette::Window, Qt::black));
    window.setAutoFillBackground(true);
    window.setFont(designFont("Vantrel Garamond", 15.75, true));

    QWidget client(&window);
    client.setGeometry(border, border, clientWidth, clientHeight);
    client.setPalette(withColor(client.palette(), QPalette::Window, QColor(navy)));
    client.setAutoFillBackground(true);
    client.setCursor(Qt::IBeamCursor);

    Rectangle shape(&client);
    shape.setGeometry(0, 0, 521, 233); // 7815 x 3495 twips
    const QColor grayText = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    QLabel *title = label(&client, "VANTREL  DEDADAVEVE", {72, 32, 409, 33}, grayText);
    title->setFont(designFont("DejaVu Sans", 20.25, true));
    QLabel *prompt =
        label(&client, "Please Enter Full Name at your Birth :", {32, 104, 185, 41}, cyan);
    prompt->setFont(designFont("Vantrel Garamond", 12, true));
    QLabel *okay = label(&client, "&Okay", {112, 168, 49, 25}, cyan);
    QLabel *about = label(&client, "&About", {240, 168, 57, 25}, cyan);
    QLabel *exit = label(&client, "&Exit", {368, 168, 49, 25}, cyan);

    QLineEdit name(&client);
    name.setGeometry(232, 104, 273, 25);
    name.setFrame(false);
    name.setFont(designFont("DejaVu Sans Mono", 12, true, true));
    QPalette namePalette = name.palette();
    namePalette.setColor(QPalette::Text, QColor(teal));
    namePalette.setColor(QPalette::Base, QColor(navy));
    namePalette.setColor(QPalette::Highlight, QColor(teal));
    namePalette.setColor(QPalette::HighlightedText, QColor(navy));
    name.setPalette(namePalette);
    // The prompt names the box for assistive technology; the buttons'
    // access keys, underlined, take the focus to it.
    for (QLabel *button : {prompt, okay, about, exit})
        button->setBuddy(&name);

    // Centred on the screen, with the name box to type in.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.topLeft() + QPoint((area.width() - window.width()) / 2,
                                            (area.height() - window.height()) / 2));
    }
    new FirstPaintExit(&window);
    window.show();
    window.activateWindow();
    name.setFocus(Qt::ActiveWindowFocusReason);
    return QApplication::exec();
}
