// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

#include "forms/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "forms/buttonlabel.h"
#include "forms/form.h"

namespace forms {

namespace {

// Gives Qt's accessibility layer an interface for the program's own widgets. Once installed, the
// factory is handed a class name and an object and picks the role by the name; for the two label
// classes, a press requested through doAction ends in the label's onClick.
class AccessibleButtonLabel : public QAccessibleWidget {
public:
    AccessibleButtonLabel(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role)
    {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &actionName) override
    {
        // The factory uses this class for LinkLabel too, so LinkLabel has to derive from
        // ButtonLabel for the cast to hold.
        auto *label = static_cast<ButtonLabel *>(widget());
        if (actionName == pressAction() && label->onClick)
            label->onClick();
    }
};

QAccessibleInterface *accessibleFactory(const QString &className, QObject *object)
{
    // The casts below are valid only for widgets, and Qt may ask about other objects.
    if (!object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("forms::ButtonLabel"))
        return new AccessibleButtonLabel(static_cast<QWidget *>(object), QAccessible::Button);
    if (className == QLatin1String("forms::LinkLabel"))
        return new AccessibleButtonLabel(static_cast<QWidget *>(object), QAccessible::Link);
    if (className == QLatin1String("forms::Form"))
        return new QAccessibleWidget(static_cast<QWidget *>(object),
                                     static_cast<Form *>(object)->accessibleRole());
    // After a null Qt tries the base class's name, so a class derived from Form still gets its
    // role.
    return nullptr;
}

} // namespace

void registerAccessibility() { QAccessible::installFactory(accessibleFactory); }

} // namespace forms
