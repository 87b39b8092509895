// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "desktop/placement.h"
#include "forms/animations.h"
#include "forms/colors.h"

namespace forms {

class DrawnTitleBar;
class Host;
class Label;
class Shape;

// Window properties that differ between the windows; sizes are client-area
// sizes in twips.
struct FormDesign {
    int width = 0;
    int height = 0;
    OleColor backColor = 0;
    bool titleBar = false;
    bool icon = false;
};

// What a screen reader is told of a window. A dialog or an alert is read
// out as it appears; a plain window only by its name.
struct AccessibleDesign {
    QAccessible::Role role = QAccessible::Window;
    // The window's name when the caption gives none.
    const char *name = nullptr;
    // Said by the window's own area when it holds the focus: what the keys
    // do there.
    const char *keysHint = nullptr;
    // Said of the window itself, wherever the focus is in it.
    const char *description = nullptr;
};

// One window of the program. The controls live on client(); a window
// without a title bar draws the toolkit's fixed single border around it.
// Handlers reach the program through host(), and run only while the
// window is loaded and the program has not ended.
class Form : public QWidget {
    Q_OBJECT

public:
    Form(Host &host, const FormDesign &design, const AccessibleDesign &accessible);

    QWidget *client() const { return m_client; }
    Host &host() const { return m_host; }
    OleColor backColor() const { return m_backColor; }
    QAccessible::Role accessibleRole() const { return m_accessibleRole; }
    // The text size the window is drawn at: its every size and font, the
    // design's times this.
    double textScale() const { return m_textScale; }
    // Draws the window at another text size, as the desktop's changed: its
    // size, every control's place and font made again from the design, in
    // one go; a window on the screen keeps its centre. The focus, what the
    // controls hold, the timers and the colours stay as they are.
    void setTextScale(double scale);

    // The window's mouse pointer, by the toolkit's numbers.
    enum MousePointer {
        DefaultPointer = 0, // the arrow
        IBeamPointer = 3,
        // A picture of the program's own; without one, Qt's pointing hand
        // stands in, as on the About window's link.
        CustomPointer = 99,
    };
    void setMousePointer(int pointer);
    int mousePointer() const { return m_mousePointer; }

    // Lifecycle steps, driven by the program; a window may unload itself.
    void loadForm();
    void showForm();
    void unloadForm();
    bool isUnloaded() const { return m_unloaded; }
    // Takes the host's motion and contrast as they are now, as the desktop
    // changed them: held still, the animations stop and every control takes
    // the colours and shape it had at the load again; moving, they start
    // again.
    void looksChanged();

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_KeyPress(std::int16_t &keyCode) { (void)keyCode; }
    virtual void Form_Click() {}
    virtual void Form_MouseMove() {}
    // F1 (isHelpKey), wherever the focus is in the window.
    virtual void Form_HelpKey() {}
    // F2 (isHoldStillKey), once the program holds every window still.
    virtual void Form_HoldStillKey() {}

protected:
    // A control's place in twips, and a font as the design names it (of a
    // control, or of the window itself for the controls that name none):
    // kept, and made into pixels at the window's text size, now and at
    // each change of it.
    void place(QWidget &control, int left, int top, int width, int height);
    void setDesignFont(QWidget &control, const QString &family, double points, bool bold,
                       bool italic = false);

    // A timer of this window: precise, so seven 250 ms ticks take 1.75 s;
    // it starts with the load and stops at once with the unload.
    void addTimer(QTimer &timer, int intervalMs, std::function<void()> handler);
    // A timer that only changes how the window looks (a colour, a shape);
    // with reduced motion it never starts, and the window keeps its design.
    void addAnimation(QTimer &timer, int intervalMs, std::function<void()> handler);
    // Wraps a handler so that it runs only while this window is live.
    std::function<void()> handler(std::function<void()> body);
    // The control that an access key moves the focus to.
    virtual QWidget *focusTarget() { return m_client; }

    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // Every size and font at the window's text size; gives the window's
    // own size, borders and title bar included.
    QSize layOut();
    bool live() const;
    void applyContrast();
    void showLoadedLooks();
    QList<Shape *> shapes() const;

    Host &m_host;
    double m_textScale;
    // The design, in twips and points, that each text size is made from.
    QSize m_designSize;
    int m_border = 0;
    struct DesignPlace {
        QWidget *control;
        QRect twips;
    };
    struct DesignFont {
        QWidget *control;
        QString family;
        double points;
        bool bold;
        bool italic;
    };
    QList<DesignPlace> m_designPlaces;
    QList<DesignFont> m_designFonts;
    QWidget *m_client;
    OleColor m_backColor;
    QAccessible::Role m_accessibleRole;
    int m_mousePointer = DefaultPointer;
    bool m_unloaded = false;
    QList<QTimer *> m_timers;
    Animations m_animations{*this};
    // The window stays where it was shown and as it was shown, whatever a
    // window manager or another client does to it.
    std::unique_ptr<desktop::Placement> m_placement;
    // What the animations change, as it was at the load.
    struct LabelLook {
        QPointer<Label> label;
        OleColor foreColor;
    };
    struct ShapeLook {
        QPointer<Shape> shape;
        int kind;
        OleColor backColor;
    };
    QList<LabelLook> m_labelLooks;
    QList<ShapeLook> m_shapeLooks;
    DrawnTitleBar *m_titleBar = nullptr;
    bool m_highContrast = false;
    // The palettes high contrast replaced, to be given back.
    QList<std::pair<QPointer<QWidget>, QPalette>> m_designPalettes;
};

} // namespace forms
