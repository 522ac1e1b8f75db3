// Every control of the window that a user operates is called by a name that screen readers and UI
// automation read, and no two controls side by side share one.
#include "EngineFixture.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>

#include <map>
#include <string>

namespace {

template <typename T>
bool IsA(const QWidget* w)
{
    return qobject_cast<const T*>(w) != nullptr;
}

QString InterfaceName(QObject* control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(QAccessible::Name) : QString();
}

// What Qt's interface gives: the accessible name, else a button's caption. A control without either
// is given the title of the group box around it; that names the group (with the value its caption
// may show), not the control, so it does not count.
QString OwnName(QWidget* control)
{
    const QString name = InterfaceName(control);
    auto* group = qobject_cast<QGroupBox*>(control->parentWidget());
    return group && name == group->title() ? QString() : name;
}

// Qt's interface of a combo box gives its current item as its name on this platform: the list's
// accessible name is what names it.
QString ListName(QWidget* control)
{
    return control->accessibleName();
}

struct Kind {
    const char* what;
    bool (*is)(const QWidget*);
    QString (*name)(QWidget*);
};

// The kinds of control a user operates; buttons take in tool, radio and check buttons.
const Kind Kinds[] = {
    {"button", IsA<QAbstractButton>, OwnName}, {"list", IsA<QComboBox>, ListName},
    {"edit", IsA<QLineEdit>, OwnName},         {"spin edit", IsA<QAbstractSpinBox>, OwnName},
    {"scroll bar", IsA<QScrollBar>, OwnName},  {"list box", IsA<QListWidget>, OwnName},
    {"grid", IsA<QTableWidget>, OwnName},
};

// A part that Qt builds inside another control (a spin edit's text field, a grid's scroll bars, a
// list's drop-down, a tab row's arrows) is read as part of that control.
bool PartOfAControl(const QWidget* w, const QWidget* window)
{
    for (const QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget()) {
        if (IsA<QComboBox>(up) || IsA<QAbstractSpinBox>(up) || IsA<QAbstractScrollArea>(up) || IsA<QTabBar>(up))
            return true;
    }
    return false;
}

// The button that Qt gives a menu or tool bar for the items that do not fit in it.
bool OverflowButton(const QWidget* w)
{
    return (IsA<QMenuBar>(w->parentWidget()) || IsA<QToolBar>(w->parentWidget()))
           && w->objectName().endsWith(QLatin1String("_ext_button"));
}

std::string Called(const char* what, const QObject* control)
{
    return std::string(what) + ' ' + control->objectName().toStdString();
}

class AccessibleNamesTest : public EngineTest {
protected:
    // Fails for a control without a name, and for one whose name a control beside it has already.
    void Check(const QObject* parent, const std::string& control, const QString& name)
    {
        if (name.trimmed().isEmpty()) {
            ADD_FAILURE() << control << " has no accessible name";
            return;
        }
        const auto [at, added] = named[parent].emplace(name, control);
        EXPECT_TRUE(added) << control << " and " << at->second << " are both called " << name.toStdString();
    }

    // The items of a menu bar or menu, as its interface gives them.
    void CheckItems(QWidget* menu)
    {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(face, nullptr) << menu->objectName().toStdString();
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface* item = face->child(i);
            if (item->role() == QAccessible::Separator)
                continue;
            const std::string where = " (place " + std::to_string(i) + ") of " + Called("menu", menu);
            Check(menu, Called("item", item->object()) + where, item->text(QAccessible::Name));
        }
    }

    // The names in use among the controls of one parent.
    std::map<const QObject*, std::map<QString, std::string>> named;
};

TEST_F(AccessibleNamesTest, EveryControlAUserOperatesHasANameOfItsOwn)
{
    form->show(); // lays out the bars
    QCoreApplication::processEvents();
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (IsA<QMenu>(w) || IsA<QMenuBar>(w))
            CheckItems(w);
        if (PartOfAControl(w, form.get()))
            continue;
        if (OverflowButton(w)) {
            EXPECT_TRUE(w->isHidden()) << Called("the overflow button", w) << " is shown: its bar is too small";
            continue;
        }
        for (const Kind& kind : Kinds) {
            if (kind.is(w)) {
                Check(w->parentWidget(), Called(kind.what, w), kind.name(w));
                break;
            }
        }
    }
}

} // namespace
