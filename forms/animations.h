// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;
class QWindow;

namespace forms {

// The timers that only change how a window looks. They rest while the
// window system says that nothing of the window can be seen (minimised or
// unmapped, or covered where the platform tells so), since their ticks
// would change nothing anyone sees, and go on once it can be seen again.
class Animations : public QObject {
public:
    explicit Animations(QWidget &window);

    void add(QTimer &timer);
    bool contains(const QTimer *timer) const { return m_timers.contains(timer); }
    // Held still, none of them runs or rests; moving again, each goes on at
    // once, or rests while the window cannot be seen.
    void setStill(bool still);
    // Those resting now, to go on when the window is seen again.
    const QList<QTimer *> &resting() const { return m_resting; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void exposureChanged(bool exposed);

    QWidget &m_window;
    QPointer<QWindow> m_watched;
    QList<QTimer *> m_timers;
    QList<QTimer *> m_resting;
};

} // namespace forms
