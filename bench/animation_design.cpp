// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The design floor for the animation figures: each animated window as its
// design has it, put together from Qt's own widgets alone, none of the
// program's code, and animated by the design's own timers: the same size
// and border, the same texts in the same faces and sizes, the same colours
// and palette, the same shape kinds, the same intervals and the same draws
// from an unseeded generator in the same order. Each change repaints what
// it changes and no more: a label that takes a new colour, and the box
// that held the old shape or holds the new one. What the program takes
// beyond this is what it adds to its design.
//
// Usage: bench_animation_design main|pause|result|notice SECONDS
// (the result window's description from VANTREL_BENCH_RESULT_TEXT).
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "bench/designfont.h"
#include "bench/tickmeter.h"

namespace {

constexpr QRgb navy = 0x000040;
constexpr QRgb cyan = 0x00FFFF;
constexpr QRgb teal = 0x00C0C0;
constexpr QRgb white = 0xFFFFFF;
constexpr int border = 1;

// The IBM PC's 16 text colours in their order.
constexpr QRgb cga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                          0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                          0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The design's draw: a uniform value times k, rounded halves to even.
int draw(QRandomGenerator &random, int k)
{
    return int(std::nearbyint(random.generateDouble() * k));
}

void setColor(QWidget &widget, QPalette::ColorRole role, QColor color)
{
    QPalette palette = widget.palette();
    palette.setColor(role, color);
    widget.setPalette(palette);
}

QLabel *label(QWidget *parent, const QString &caption, QRect geometry, QFont font, QColor color,
              bool opaque)
{
    auto *result = new QLabel(caption, parent);
    result->setGeometry(geometry);
    result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    result->setWordWrap(true);
    result->setTextFormat(Qt::PlainText);
    result->setFont(font);
    setColor(*result, QPalette::WindowText, color);
    if (opaque) {
        setColor(*result, QPalette::Window, QColor(navy));
        result->setAutoFillBackground(true);
    }
    return result;
}

// Form1's background: kinds 0 rectangle, 1 square, 2 oval, 3 circle,
// 4 rounded rectangle, 5 rounded square, with a thin black outline.
class Shape : public QWidget {
public:
    using QWidget::QWidget;

    void set(int kind, QRgb color)
    {
        if (kind == m_kind && color == m_color)
            return;
        const QRect before = drawnArea(m_kind);
        m_kind = kind;
        m_color = color;
        update(before.united(drawnArea(kind)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRectF box = boxOf(m_kind);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(m_color));
        const qreal radius = std::min(box.width(), box.height()) / 6;
        switch (m_kind) {
        case 2:
        case 3:
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawEllipse(box);
            break;
        case 4:
        case 5:
            painter.setRenderHint(QPainter::Antialiasing);
            painter.drawRoundedRect(box, radius, radius);
            break;
        default:
            painter.drawRect(box);
        }
    }

private:
    // The outline's middle; the square kinds take the shorter side, centred.
    QRectF boxOf(int kind) const
    {
        QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (kind == 1 || kind == 3 || kind == 5) {
            const qreal side = std::min(box.width(), box.height());
            box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        }
        return box;
    }
    // Every pixel the outline's antialiasing can touch.
    QRect drawnArea(int kind) const
    {
        return boxOf(kind).adjusted(-1, -1, 1, 1).toAlignedRect() & rect();
    }

    int m_kind = 0;
    QRgb m_color = navy;
};

// A window of the design: frameless with a one-pixel black border, or with
// the window manager's title bar; its client area navy.
struct Window {
    Window(int widthTwips, int heightTwips, bool titleBar)
        : top(nullptr, titleBar ? Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                : Qt::Window | Qt::FramelessWindowHint),
          client(&top)
    {
        const int b = titleBar ? 0 : border;
        const QSize size(widthTwips / 15, heightTwips / 15);
        top.setFixedSize(size + QSize(2 * b, 2 * b));
        setColor(top, QPalette::Window, Qt::black);
        top.setAutoFillBackground(true);
        client.setGeometry(QRect(QPoint(b, b), size));
        setColor(client, QPalette::Window, QColor(navy));
        client.setAutoFillBackground(true);
    }

    void show()
    {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            top.move(area.topLeft() +
                     QPoint((area.width() - top.width()) / 2, (area.height() - top.height()) / 2));
        }
        top.show();
        top.activateWindow();
    }

    QWidget top;
    QWidget client;
    QRandomGenerator random; // never seeded, as the design's
    std::vector<std::unique_ptr<QTimer>> timers;

    void every(int ms, std::function<void()> tick)
    {
        auto timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(ms);
        QObject::connect(timer.get(), &QTimer::timeout, std::move(tick));
        timers.push_back(std::move(timer));
    }
    void startTimers()
    {
        for (const auto &timer : timers)
            timer->start();
    }
};

QRect twips(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

void flash(Window &window, QLabel *label, int k)
{
    window.every(100, [&window, label, k] {
        setColor(*label, QPalette::WindowText, QColor(cga[draw(window.random, k)]));
    });
}

// Form1: the title, the prompt, three buttons, the name box with the focus,
// the shape behind them all.
void buildMain(Window &w)
{
    w.top.setFont(designFont("Vantrel Garamond", 15.75, true));
    w.client.setCursor(Qt::IBeamCursor);
    auto *shape = new Shape(&w.client);
    shape->setGeometry(twips(0, 0, 7815, 3495));
    const QPalette system = QApplication::palette();
    const QColor grayText = system.color(QPalette::Disabled, QPalette::WindowText);
    const QColor activeCaption = system.color(QPalette::Active, QPalette::Highlight);
    const QColor desktop(0x3A, 0x6E, 0xA5);
    const QFont buttons = w.top.font();
    QLabel *title =
        label(&w.client, QStringLiteral("VANTREL  DEDADAVEVE"), twips(1080, 480, 6135, 495),
              designFont("DejaVu Sans", 20.25, true), grayText, false);
    QLabel *prompt = label(&w.client, QStringLiteral("Please Enter Full Name at your Birth :"),
                           twips(480, 1560, 2775, 615), designFont("Vantrel Garamond", 12, true),
                           QColor(cyan), false);
    QLabel *okay = label(&w.client, QStringLiteral("&Okay"), twips(1680, 2520, 735, 375), buttons,
                         QColor(cyan), false);
    QLabel *about = label(&w.client, QStringLiteral("&About"), twips(3600, 2520, 855, 375), buttons,
                          QColor(cyan), false);
    QLabel *exit = label(&w.client, QStringLiteral("&Exit"), twips(5520, 2520, 735, 375), buttons,
                         QColor(cyan), false);
    auto *name = new QLineEdit(&w.client);
    name->setGeometry(twips(3480, 1560, 4095, 375));
    name->setFrame(false);
    name->setFont(designFont("DejaVu Sans Mono", 12, true, true));
    setColor(*name, QPalette::Text, QColor(teal));
    setColor(*name, QPalette::Base, QColor(navy));
    setColor(*name, QPalette::Highlight, QColor(teal));
    setColor(*name, QPalette::HighlightedText, QColor(navy));
    for (QLabel *buddy : {prompt, okay, about, exit})
        buddy->setBuddy(name);

    // In the design's order: Okay's colour, the shape, the title.
    flash(w, okay, 10);
    w.every(100, [&w, shape] {
        const int kind = draw(w.random, 5);
        shape->set(kind, cga[draw(w.random, 5)]);
    });
    w.every(1000, [title, activeCaption, desktop] {
        const bool active = title->palette().color(QPalette::WindowText) == activeCaption;
        setColor(*title, QPalette::WindowText, active ? desktop : activeCaption);
    });
    name->setFocus(Qt::ActiveWindowFocusReason);
}

// frminterpreting: its label flashes through six colours while seven
// 250 ms ticks are counted; the bench winds the count back every second,
// as it holds the program's pause up.
void buildPause(Window &w, int &ticks)
{
    QLabel *text =
        label(&w.client, QStringLiteral("Interpreting......."), twips(1440, 960, 2055, 375),
              designFont("Liberation Sans", 12, true), QColor(teal), true);
    w.every(250, [&ticks] {
        if (++ticks == 7) {
            std::fprintf(stderr, "the pause ended while it was held\n");
            std::exit(1);
        }
    });
    flash(w, text, 5);
    auto *hold = new QTimer(&w.top);
    hold->setTimerType(Qt::PreciseTimer);
    QObject::connect(hold, &QTimer::timeout, [&ticks] { ticks = 0; });
    hold->start(1000);
}

void buildResult(Window &w)
{
    w.top.setWindowTitle(QStringLiteral("INTERPRETATION RESULT - 'JOHN SMITH'"));
    const QFont button = designFont("Vantrel Garamond", 15.75, true);
    label(&w.client, QStringLiteral("Your Personality is No. 8"), twips(2760, 480, 3615, 495),
          designFont("Vantrel Garamond", 14.25, true), QColor(cyan), true);
    label(&w.client, QString::fromUtf8(qgetenv("VANTREL_BENCH_RESULT_TEXT")),
          twips(840, 1200, 6975, 4095), designFont("Vantrel Garamond", 12, false), QColor(white),
          true);
    QLabel *again = label(&w.client, QStringLiteral("&Again"), twips(3000, 5520, 975, 495), button,
                          QColor(cyan), true);
    QLabel *exit = label(&w.client, QStringLiteral("E&xit"), twips(4800, 5520, 735, 495), button,
                         QColor(cyan), true);
    // Underlined access keys, which take the focus to the window itself.
    for (QLabel *buddy : {again, exit})
        buddy->setBuddy(&w.client);
    flash(w, again, 10);
}

void buildNotice(Window &w)
{
    label(&w.client, QStringLiteral("Please Enter a Valid Name !"), twips(960, 480, 3135, 375),
          designFont("Vantrel Garamond", 14.25, false), QColor(cyan), true);
    QLabel *okay = label(&w.client, QStringLiteral("&Okay"), twips(1920, 1440, 735, 375),
                         designFont("Vantrel Garamond", 15.75, true), QColor(cyan), true);
    okay->setBuddy(&w.client);
    flash(w, okay, 10);
}

} // namespace

int main(int argc, char **argv)
{
    const std::string which = argc == 3 ? argv[1] : "";
    const int seconds = argc == 3 ? std::atoi(argv[2]) : 0;
    if ((which != "main" && which != "pause" && which != "result" && which != "notice") ||
        seconds <= 0) {
        std::fprintf(stderr, "usage: %s main|pause|result|notice SECONDS\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    for (const char *face :
         {":/fonts/VantrelGaramond-Regular.otf", ":/fonts/VantrelGaramond-Bold.otf"})
        QFontDatabase::addApplicationFont(QLatin1String(face));

    bench::TickMeter meter(1000, seconds);
    std::unique_ptr<Window> window;
    int ticks = 0;
    if (which == "main") {
        window = std::make_unique<Window>(7815, 3420, false);
        buildMain(*window);
    } else if (which == "pause") {
        window = std::make_unique<Window>(4680, 2490, false);
        buildPause(*window, ticks);
    } else if (which == "result") {
        window = std::make_unique<Window>(8460, 6240, true);
        buildResult(*window);
    } else {
        window = std::make_unique<Window>(4680, 2295, false);
        buildNotice(*window);
    }
    // The timers run from the window's load, as the design's do.
    window->startTimers();
    window->show();
    meter.start();
    return QApplication::exec();
}
