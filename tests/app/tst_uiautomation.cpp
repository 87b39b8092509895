// SPDX-FileCopyrightText: 2004 Perrow
// SPDX-License-Identifier: LicenseRef-freeware

// Every window as Windows' UI Automation hands it to a client: the tree of
// Qt's provider walked through UI Automation's own client functions, in the
// suite's process and from its GUI thread, against the one table of every
// window's tree.

#include <QAccessible>
#include <QApplication>
#include <QtTest>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "tests/app/accessibilitytree.h"
#include "tests/app/testprogram.h"

// After the program's headers, some of whose names Windows' macros take.
#include <windows.h>

#include <ole2.h>
#include <uiautomationclient.h>

namespace {

// UI Automation's client functions as uiautomationcore.dll exports them
// (UIAutomationCoreApi.h); MinGW declares none of them, and its
// uiautomationcoreapi.h does not compile as C++.
using UiaNode = void *;
enum UiaConditionType { UiaConditionTrue = 0 };
struct UiaCondition {
    UiaConditionType type;
};
struct UiaCacheRequest {
    UiaCondition *viewCondition;
    int scope; // TreeScope
    PROPERTYID *properties;
    int propertyCount;
    PATTERNID *patterns;
    int patternCount;
    int elementMode; // AutomationElementMode
};
constexpr int treeScopeElement = 1;
// The control types (UIAutomationClient.h) that MinGW's header lacks.
constexpr int UIA_ButtonControlTypeId = 50000;
constexpr int UIA_EditControlTypeId = 50004;
constexpr int UIA_HyperlinkControlTypeId = 50005;
constexpr int UIA_TextControlTypeId = 50020;
constexpr int UIA_GroupControlTypeId = 50026;
constexpr int UIA_WindowControlTypeId = 50032;
constexpr int elementModeFull = 1;

using NodeFromHandle = HRESULT(WINAPI *)(HWND, UiaNode *);
using GetPropertyValue = HRESULT(WINAPI *)(UiaNode, PROPERTYID, VARIANT *);
using Navigate = HRESULT(WINAPI *)(UiaNode, int, UiaCondition *, UiaCacheRequest *, SAFEARRAY **,
                                   BSTR *);
using NodeFromVariant = HRESULT(WINAPI *)(VARIANT *, UiaNode *);
using NodeRelease = BOOL(WINAPI *)(UiaNode);

struct UiaClient {
    HMODULE module = LoadLibraryW(L"uiautomationcore.dll");
    NodeFromHandle nodeFromHandle = function<NodeFromHandle>("UiaNodeFromHandle");
    GetPropertyValue getPropertyValue = function<GetPropertyValue>("UiaGetPropertyValue");
    Navigate navigate = function<Navigate>("UiaNavigate");
    NodeFromVariant nodeFromVariant = function<NodeFromVariant>("UiaHUiaNodeFromVariant");
    NodeRelease nodeRelease = function<NodeRelease>("UiaNodeRelease");

    template <class F>
    F function(const char *name) const
    {
        return module ? reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module, name)))
                      : nullptr;
    }
    bool complete() const
    {
        return nodeFromHandle && getPropertyValue && navigate && nodeFromVariant && nodeRelease;
    }
};

const UiaClient &uia()
{
    static const UiaClient client;
    return client;
}

QString hresultText(HRESULT result)
{
    return QStringLiteral("0x%1").arg(quint32(result), 8, 16, QLatin1Char('0'));
}

// A property's value as text: a string as it is, a number in decimal, a
// truth as true or false; none when the UI Automation core gives no answer
// (Wine 8.0's has no type for the patterns' properties and answers empty).
struct PropertyRead {
    std::optional<QString> value;
    QString error;
};

PropertyRead property(UiaNode node, PROPERTYID id)
{
    VARIANT value;
    VariantInit(&value);
    const HRESULT result = uia().getPropertyValue(node, id, &value);
    PropertyRead read;
    if (result == E_NOTIMPL)
        return read;
    if (FAILED(result)) {
        read.error = QStringLiteral("property %1: %2").arg(id).arg(hresultText(result));
        return read;
    }
    if (value.vt == VT_BSTR)
        read.value = QString::fromWCharArray(value.bstrVal, int(SysStringLen(value.bstrVal)));
    else if (value.vt == VT_I4)
        read.value = QString::number(value.lVal);
    else if (value.vt == VT_BOOL)
        read.value = value.boolVal ? QStringLiteral("true") : QStringLiteral("false");
    else if (value.vt != VT_EMPTY && value.vt != VT_UNKNOWN) // VT_UNKNOWN: "not supported"
        read.error = QStringLiteral("property %1 of type %2").arg(id).arg(value.vt);
    VariantClear(&value);
    return read;
}

// One element as UI Automation gives it; the patterns' parts empty where
// the core does not answer for them.
struct UiaElement {
    int depth = 0;
    QString controlType;
    QString name;
    QString description;
    QString isDialog;
    QString framework;
    std::optional<QString> invokable;
    std::optional<QString> hasValue;
    std::optional<QString> value;
};

QString describe(const UiaElement &e)
{
    const auto text = [](const std::optional<QString> &v) {
        return v ? QLatin1Char('"') + *v + QLatin1Char('"') : QStringLiteral("(no answer)");
    };
    return QStringLiteral("%1control type %2, name \"%3\", description \"%4\", dialog %5, "
                          "framework \"%6\", invoke %7, value pattern %8, value %9")
        .arg(QString(e.depth * 2, QLatin1Char(' ')), e.controlType, e.name, e.description,
             e.isDialog, e.framework, text(e.invokable), text(e.hasValue), text(e.value));
}

// The UI Automation control type Qt's provider gives a role: a top-level
// window is a window whatever its role.
int controlTypeOf(QAccessible::Role role, int depth)
{
    if (depth == 0)
        return UIA_WindowControlTypeId;
    switch (role) {
    case QAccessible::Client:
        return UIA_GroupControlTypeId;
    case QAccessible::StaticText:
        return UIA_TextControlTypeId;
    case QAccessible::EditableText:
        return UIA_EditControlTypeId;
    case QAccessible::Button:
        return UIA_ButtonControlTypeId;
    case QAccessible::Link:
        return UIA_HyperlinkControlTypeId;
    default:
        break;
    }
    return -1; // none the windows have
}

// The table's element as UI Automation must give it: a dialog for the
// dialogs and the alert, Value for every element that is not static text.
UiaElement expectedOf(const Element &element)
{
    const auto truth = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    UiaElement e;
    e.depth = element.depth;
    e.controlType = QString::number(controlTypeOf(element.role, element.depth));
    e.name = element.name;
    e.description = element.description;
    e.isDialog =
        truth(element.role == QAccessible::Dialog || element.role == QAccessible::AlertMessage);
    e.framework = QStringLiteral("Qt");
    // Qt's provider offers Invoke for every element with an action
    // interface, which every widget's element has; Invoke runs the press
    // action, which the buttons and the link alone have.
    e.invokable = truth(true);
    e.hasValue = truth(element.role != QAccessible::StaticText);
    e.value = element.value;
    return e;
}

bool matches(const UiaElement &read, const UiaElement &expected)
{
    const auto same = [](const std::optional<QString> &r, const std::optional<QString> &e) {
        return !r || r == e; // a part the core does not answer for is not compared
    };
    return read.depth == expected.depth && read.controlType == expected.controlType &&
           read.name == expected.name && read.description == expected.description &&
           read.isDialog == expected.isDialog && read.framework == expected.framework &&
           same(read.invokable, expected.invokable) && same(read.hasValue, expected.hasValue) &&
           same(read.value, expected.value);
}

// The node UiaNavigate reaches in `direction`, or null at the end.
UiaNode navigated(UiaNode node, NavigateDirection direction, QString &error)
{
    UiaCondition always{UiaConditionTrue};
    UiaCacheRequest request{&always, treeScopeElement, nullptr, 0, nullptr, 0, elementModeFull};
    SAFEARRAY *data = nullptr;
    BSTR structure = nullptr;
    const HRESULT result = uia().navigate(node, direction, &always, &request, &data, &structure);
    SysFreeString(structure);
    if (FAILED(result)) {
        error = QStringLiteral("UiaNavigate: ") + hresultText(result);
        return nullptr;
    }
    if (!data)
        return nullptr;
    UiaNode found = nullptr;
    LONG indices[2] = {0, 0};
    VARIANT element;
    VariantInit(&element);
    if (SUCCEEDED(SafeArrayGetElement(data, indices, &element)))
        uia().nodeFromVariant(&element, &found);
    VariantClear(&element);
    SafeArrayDestroy(data);
    return found;
}

struct UiaTree {
    QList<UiaElement> elements;
    QString error;
};

// The node and everything under it, each before its children.
void walk(UiaNode node, int depth, UiaTree &tree)
{
    UiaElement e;
    e.depth = depth;
    const auto text = [&](PROPERTYID id) {
        PropertyRead read = property(node, id);
        if (!read.error.isEmpty() && tree.error.isEmpty())
            tree.error = read.error;
        return read.value;
    };
    e.controlType = text(UIA_ControlTypePropertyId).value_or(QString());
    e.name = text(UIA_NamePropertyId).value_or(QString());
    e.description = text(UIA_FullDescriptionPropertyId).value_or(QString());
    e.isDialog = text(UIA_IsDialogPropertyId).value_or(QString());
    e.framework = text(UIA_FrameworkIdPropertyId).value_or(QString());
    e.invokable = text(UIA_IsInvokePatternAvailablePropertyId);
    e.hasValue = text(UIA_IsValuePatternAvailablePropertyId);
    e.value = text(UIA_ValueValuePropertyId);
    tree.elements.append(e);
    // A bound on the walk, should a navigation go round in a circle.
    if (!tree.error.isEmpty() || tree.elements.size() > 100)
        return;
    UiaNode child = navigated(node, NavigateDirection_FirstChild, tree.error);
    while (child) {
        walk(child, depth + 1, tree);
        UiaNode next = tree.error.isEmpty()
                           ? navigated(child, NavigateDirection_NextSibling, tree.error)
                           : nullptr;
        uia().nodeRelease(child);
        child = next;
    }
}

// Ends the run with a message if a walk never comes back: a deadlock in the
// UI Automation core would otherwise hold the suite until CTest kills it,
// saying nothing.
class Watchdog {
public:
    Watchdog()
        : m_thread([this] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::minutes(2), [this] { return m_over; })) {
                  std::fputs("FAIL!  : UI Automation's walk did not come back in two minutes\n",
                             stderr);
                  std::fflush(stderr);
                  TerminateProcess(GetCurrentProcess(), 3);
              }
          })
    {}
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_over = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_over = false;
    std::thread m_thread;
};

} // namespace

class TestUiAutomation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        forms::registerFonts();
        forms::registerAccessibility();
        QVERIFY(uia().complete());
    }
    void everyWindowsTreeThroughUiAutomation_data() { addEveryWindowsTree(); }
    void everyWindowsTreeThroughUiAutomation();
};

void TestUiAutomation::everyWindowsTreeThroughUiAutomation()
{
    QFETCH(Window, window);
    QFETCH(QString, typed);
    QFETCH(Tree, tree);
    TestProgram t;
    forms::Form *form = reach(t, window, typed);
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));

    UiaTree read;
    {
        Watchdog watchdog;
        UiaNode root = nullptr;
        const HRESULT result = uia().nodeFromHandle(HWND(form->winId()), &root);
        QVERIFY2(SUCCEEDED(result) && root, qPrintable(hresultText(result)));
        walk(root, 0, read);
        uia().nodeRelease(root);
    }
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));

    for (qsizetype i = 0; i < std::min(read.elements.size(), tree.size()); ++i) {
        const UiaElement expected = expectedOf(tree[i]);
        if (!matches(read.elements[i], expected))
            QFAIL(qPrintable(QStringLiteral("element %1 differs:\n read     %2\n expected %3")
                                 .arg(i)
                                 .arg(describe(read.elements[i]), describe(expected))));
    }
    QCOMPARE(read.elements.size(), tree.size());
    // Said once, so that a run shows what it could not compare.
    static bool told = false;
    if (!told && !read.elements.first().invokable) {
        told = true;
        qInfo("This UI Automation core answers nothing for the Invoke and Value patterns: "
              "their availability and the value are not compared.");
    }
}

// Qt's provider tells UI Automation to call it by COM's rules; Wine 8.0
// calls it from a thread of its own while the GUI thread waits in
// SendMessageW, which deadlocks a GUI thread in a single-threaded apartment.
// Joined to the multithreaded apartment before Qt's OleInitialize, the
// GUI thread is called directly while it waits, one call at a time.
int main(int argc, char *argv[])
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    QApplication application(argc, argv);
    TestUiAutomation test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_uiautomation.moc"
