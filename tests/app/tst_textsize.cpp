// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// The desktop's text size, as a settings source says it, zooms each window
// as a whole: every place, every size and every font the design's times the
// factor, the same faces, and the timers as they are at 100 %; a window
// already open follows a change at once, and keeps what it holds.

#include <QFontInfo>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "desktop/settings.h"
#include "tests/app/accessibilitytree.h"
#include "tests/app/testprogram.h"

namespace {

// A source that says a text size and nothing else.
class ScriptedTextSize : public desktop::SettingsSource {
public:
    explicit ScriptedTextSize(double scale) : m_scale(scale) {}
    std::optional<bool> animations() const override { return std::nullopt; }
    std::optional<bool> highContrast() const override { return std::nullopt; }
    std::optional<double> textScale() const override { return m_scale; }

private:
    double m_scale;
};

double textScaleSaid(double scale)
{
    std::vector<std::unique_ptr<desktop::SettingsSource>> sources;
    sources.push_back(std::make_unique<ScriptedTextSize>(scale));
    return desktop::DesktopSettings({}, std::move(sources)).textScale();
}

// Within a pixel of the design's size times the factor.
bool near(int actual, double expected) { return std::abs(actual - expected) <= 1.0; }

QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// What a window's controls are at a text size: each one's place and font,
// the face really drawn, and whether its caption fits it.
struct ControlLook {
    QString className;
    QRect geometry;
    bool parentIsWindow = false;
    bool namesAFont = false;
    int pixelSize = 0;
    QString family;
    bool bold = false;
    bool italic = false;
    bool captionFits = true;
};

QList<ControlLook> looksOf(const forms::Form &form)
{
    QList<ControlLook> looks;
    for (const QWidget *control : form.findChildren<QWidget *>()) {
        const QFontInfo info(control->font());
        ControlLook look{QString::fromLatin1(control->metaObject()->className()),
                         control->geometry(),
                         control->parentWidget() == &form,
                         control->font().resolveMask() != 0,
                         info.pixelSize(),
                         info.family(),
                         info.bold(),
                         info.italic()};
        if (const auto *label = qobject_cast<const forms::Label *>(control))
            look.captionFits = label->heightForWidth(label->width()) <= label->height();
        looks.append(look);
    }
    return looks;
}

// Every size the window takes while it is resized: one relayout shows
// the new size alone, no size on the way to it.
class ResizeWatch : public QObject {
public:
    explicit ResizeWatch(QWidget &window) { window.installEventFilter(this); }
    QList<QSize> sizes;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            sizes.append(static_cast<QResizeEvent *>(event)->size());
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(desktop::TitleBars)

class TestTextSize : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        forms::registerFonts();
        forms::registerAccessibility();
    }
    void windowZoomsAsAWhole_data();
    void windowZoomsAsAWhole();
    void designSizeWithoutATextSize();
    void openWindowFollowsAChange_data();
    void openWindowFollowsAChange();
};

void TestTextSize::windowZoomsAsAWhole_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<desktop::TitleBars>("titleBars");
    QTest::addColumn<double>("scale");
    for (const double scale : {1.25, 1.5, 2.0}) {
        for (const Window window : everyWindow)
            QTest::addRow("%s at %d %%", nameOf(window), int(scale * 100))
                << window << desktop::TitleBars::WindowManager << scale;
        // The title bar the toolkit draws itself zooms with the rest.
        QTest::addRow("result, drawn title bar, at %d %%", int(scale * 100))
            << Window::Result << desktop::TitleBars::Drawn << scale;
    }
}

void TestTextSize::windowZoomsAsAWhole()
{
    QFETCH(Window, window);
    QFETCH(desktop::TitleBars, titleBars);
    QFETCH(double, scale);

    TestProgram designed(desktop::Motion::Animated, titleBars);
    const forms::Form &design = load(designed, window);
    TestProgram zoomedProgram(desktop::Motion::Animated, titleBars);
    zoomedProgram.program.setTextScale(textScaleSaid(scale));
    const forms::Form &zoomed = load(zoomedProgram, window);
    QCOMPARE(zoomed.textScale(), scale);

    // The client area: the design's twips times the factor.
    const QSize designTwips(forms::toTwips(design.client()->width()),
                            forms::toTwips(design.client()->height()));
    const QSize client = zoomed.client()->size();
    QVERIFY2(near(client.width(), designTwips.width() * scale / forms::twipsPerPixel),
             qPrintable(QString::number(client.width())));
    QVERIFY2(near(client.height(), designTwips.height() * scale / forms::twipsPerPixel),
             qPrintable(QString::number(client.height())));
    // Around it the same one-pixel border as at 100 %, if any.
    QCOMPARE(zoomed.width() - client.width(), design.width() - design.client()->width());

    // Every control, by the order the design makes them in: its place and
    // size times the factor, and its font the same face, times the factor.
    const QList<QWidget *> designControls = design.findChildren<QWidget *>();
    const QList<QWidget *> zoomedControls = zoomed.findChildren<QWidget *>();
    QCOMPARE(zoomedControls.size(), designControls.size());
    for (qsizetype i = 0; i < designControls.size(); ++i) {
        const QWidget &was = *designControls[i];
        const QWidget &is = *zoomedControls[i];
        QCOMPARE(is.metaObject()->className(), was.metaObject()->className());
        const QRect from = was.geometry();
        const QRect to = is.geometry();
        const QString where =
            QStringLiteral("%1 %2: %3 from %4")
                .arg(QString::number(i), QString::fromLatin1(is.metaObject()->className()),
                     describe(to), describe(from));
        // Places within a pixel; the title bar's and the client's are set
        // by the border, which the text size leaves as it is.
        QVERIFY2(near(to.width(), from.width() * scale), qPrintable(where));
        QVERIFY2(near(to.height(), from.height() * scale), qPrintable(where));
        if (is.parentWidget() != &zoomed) {
            QVERIFY2(near(to.x(), from.x() * scale), qPrintable(where));
            QVERIFY2(near(to.y(), from.y() * scale), qPrintable(where));
        }

        const QFontInfo wasFont(was.font());
        const QFontInfo isFont(is.font());
        QCOMPARE(isFont.family(), wasFont.family());
        QCOMPARE(isFont.bold(), wasFont.bold());
        QCOMPARE(isFont.italic(), wasFont.italic());
        // A font the design names (the toolkit's own, on a control that
        // shows no text of the design, is left as it is).
        if (was.font().resolveMask() != 0)
            QVERIFY2(near(isFont.pixelSize(), wasFont.pixelSize() * scale),
                     qPrintable(where + QStringLiteral(": %1 px from %2 px")
                                            .arg(isFont.pixelSize())
                                            .arg(wasFont.pixelSize())));
    }

    // The timers (the pause's among them) tick as they do at 100 %.
    const QList<QTimer *> designTimers = design.findChildren<QTimer *>();
    const QList<QTimer *> zoomedTimers = zoomed.findChildren<QTimer *>();
    QCOMPARE(zoomedTimers.size(), designTimers.size());
    for (qsizetype i = 0; i < designTimers.size(); ++i)
        QCOMPARE(zoomedTimers[i]->interval(), designTimers[i]->interval());
}

void TestTextSize::designSizeWithoutATextSize()
{
    // A program no source told of a text size draws the design's pixels.
    TestProgram t;
    QCOMPARE(t.program.textScale(), 1.0);
    t.program.setTextScale(textScaleSaid(1.0));
    const forms::Form &main = load(t, Window::Main);
    QCOMPARE(main.client()->size(), QSize(521, 228));
}

void TestTextSize::openWindowFollowsAChange_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<desktop::TitleBars>("titleBars");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Tree>("tree");
    QTest::addColumn<QList<double>>("steps");
    const QList<QList<double>> roads{{1.25, 1.0}, {1.5, 1.0}, {2.0, 1.0}, {1.25, 1.5, 2.0, 1.0}};
    for (const WindowTree &row : everyWindowsTree()) {
        for (const QList<double> &steps : roads) {
            QStringList named;
            for (const double step : steps)
                named.append(QString::number(int(step * 100)));
            const QByteArray road = named.join(QLatin1String(" -> ")).toLatin1();
            QTest::addRow("%s, 100 -> %s", nameOf(row.window), road.constData())
                << row.window << desktop::TitleBars::WindowManager << row.typed << row.tree
                << steps;
            // The title bar the toolkit draws itself follows with the rest.
            if (row.window == Window::Result)
                QTest::addRow("%s, drawn title bar, 100 -> %s", nameOf(row.window),
                              road.constData())
                    << row.window << desktop::TitleBars::Drawn << row.typed << row.tree << steps;
        }
    }
}

// The desktop's text size changed while a window is open: the window is
// drawn at the new size at once, each size made from the design, and
// nothing else about it changes.
void TestTextSize::openWindowFollowsAChange()
{
    QFETCH(Window, window);
    QFETCH(desktop::TitleBars, titleBars);
    QFETCH(QString, typed);
    QFETCH(Tree, tree);
    QFETCH(QList<double>, steps);

    TestProgram t(desktop::Motion::Animated, titleBars);
    // The pause held off its end, its timer running on, while the sizes change.
    const QPointer<forms::Form> form = reachAndHold(t, window, typed);
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(form->textScale(), 1.0);
    auto *box = window == Window::Main ? &static_cast<Form1 &>(*form).Text1 : nullptr;
    if (box) {
        // Part of the name chosen, the caret at its end.
        box->setSelection(1, 2);
        QCOMPARE(box->selectedText(), typed.mid(1, 2));
    }
    const QString text = box ? box->text() : QString();
    const int caret = box ? box->cursorPosition() : 0;
    const QWidget *focus = form->focusWidget();
    QVERIFY(focus);

    const QSize designTwips(forms::toTwips(form->client()->width()),
                            forms::toTwips(form->client()->height()));
    const int frame = form->width() - form->client()->width();
    const QRect placed = form->geometry();
    const QList<ControlLook> design = looksOf(*form);
    // As the table has it where the window manager draws the title bar;
    // the toolkit's own title bar is one more element, nameless.
    Tree before;
    readTree(QAccessible::queryAccessibleInterface(form.data()), 0, before);
    if (titleBars == desktop::TitleBars::WindowManager)
        compareTrees(before, tree);
    if (QTest::currentTestFailed())
        return;
    QList<std::pair<bool, int>> timers;
    for (const QTimer *timer : form->findChildren<QTimer *>())
        timers.append({timer->isActive(), timer->interval()});

    for (const double scale : steps) {
        const QString at = QStringLiteral("at %1 %").arg(scale * 100);
        const QPoint centre = form->geometry().center();
        ResizeWatch watch(*form);
        t.program.setTextScale(textScaleSaid(scale));
        QCOMPARE(form->textScale(), scale);

        // The client area: the design's twips times the factor, the border
        // around it as it was.
        const QSize client = form->client()->size();
        QVERIFY2(near(client.width(), designTwips.width() * scale / forms::twipsPerPixel) &&
                     near(client.height(), designTwips.height() * scale / forms::twipsPerPixel),
                 qPrintable(at + QStringLiteral(": client %1x%2 from %3x%4 twips")
                                     .arg(client.width())
                                     .arg(client.height())
                                     .arg(designTwips.width())
                                     .arg(designTwips.height())));
        QCOMPARE(form->width() - client.width(), frame);
        QVERIFY2(!watch.sizes.isEmpty(), qPrintable(at));
        for (const QSize &size : std::as_const(watch.sizes))
            QVERIFY2(size == form->size(),
                     qPrintable(at + QStringLiteral(": resized through %1x%2 to %3x%4")
                                         .arg(size.width())
                                         .arg(size.height())
                                         .arg(form->width())
                                         .arg(form->height())));
        // Kept where it was, by its centre.
        QTRY_VERIFY2((form->geometry().center() - centre).manhattanLength() <= 2,
                     qPrintable(at + QStringLiteral(": centre from %1,%2 to %3,%4")
                                         .arg(centre.x())
                                         .arg(centre.y())
                                         .arg(form->geometry().center().x())
                                         .arg(form->geometry().center().y())));

        // Every control: its place and its font times the factor, from the
        // design; the same face; a caption that fitted fits still, and the
        // result's text always does.
        const QList<ControlLook> looks = looksOf(*form);
        QCOMPARE(looks.size(), design.size());
        for (qsizetype i = 0; i < looks.size(); ++i) {
            const ControlLook &was = design[i];
            const ControlLook &is = looks[i];
            const QString where = at + QStringLiteral(": %1 %2 at %3 from %4")
                                           .arg(QString::number(i), is.className,
                                                describe(is.geometry), describe(was.geometry));
            QCOMPARE(is.className, was.className);
            const QRect &from = was.geometry;
            const QRect &to = is.geometry;
            QVERIFY2(near(to.width(), from.width() * scale), qPrintable(where));
            QVERIFY2(near(to.height(), from.height() * scale), qPrintable(where));
            if (!is.parentIsWindow) {
                QVERIFY2(near(to.x(), from.x() * scale), qPrintable(where));
                QVERIFY2(near(to.y(), from.y() * scale), qPrintable(where));
            }
            QCOMPARE(is.family, was.family);
            QCOMPARE(is.bold, was.bold);
            QCOMPARE(is.italic, was.italic);
            if (was.namesAFont)
                QVERIFY2(
                    near(is.pixelSize, was.pixelSize * scale),
                    qPrintable(
                        where +
                        QStringLiteral(": %1 px from %2 px").arg(is.pixelSize).arg(was.pixelSize)));
            if (was.captionFits)
                QVERIFY2(is.captionFits, qPrintable(where + QStringLiteral(": caption cut")));
            // At 100 % again, the design to the pixel.
            if (scale == 1.0) {
                QCOMPARE(to, from);
                QCOMPARE(is.pixelSize, was.pixelSize);
            }
        }
        if (window == Window::Result) {
            const Form2 &result = static_cast<const Form2 &>(*form);
            QVERIFY2(result.Label1.heightForWidth(result.Label1.width()) <= result.Label1.height(),
                     qPrintable(at + QStringLiteral(": the result text does not fit")));
        }
        if (scale == 1.0)
            QTRY_COMPARE(form->geometry(), placed);

        // What the window holds, where the keys go, what a reader is told,
        // and its timers, as they were.
        QCOMPARE(form->focusWidget(), focus);
        if (box) {
            QCOMPARE(box->text(), text);
            QCOMPARE(box->cursorPosition(), caret);
            QCOMPARE(box->selectionStart(), 1);
            QCOMPARE(box->selectedText(), typed.mid(1, 2));
        }
        Tree read;
        readTree(QAccessible::queryAccessibleInterface(form.data()), 0, read);
        if (QTest::currentTestFailed())
            return;
        compareTrees(read, before);
        if (QTest::currentTestFailed())
            return;
        const QList<QTimer *> now = form->findChildren<QTimer *>();
        QCOMPARE(now.size(), timers.size());
        for (qsizetype i = 0; i < now.size(); ++i) {
            QCOMPARE(now[i]->isActive(), timers[i].first);
            QCOMPARE(now[i]->interval(), timers[i].second);
        }
    }
    QVERIFY_SETTLED_ON(t, window, "after the changes");
}

QTEST_MAIN(TestTextSize)
#include "tst_textsize.moc"
