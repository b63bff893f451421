// The control texts of the main window: each row of the text table written by name into its widget.

#include "app/mainwindow.h"
#include "app/widgets.h"
#include "lang/controltexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

namespace pavrel {

// The cached name map is used only once it has been filled and only for names that are not held
// twice; otherwise findChild searches the window's descendants. A name missing from a filled map
// gives a null pointer without any search.
QObject* TAForm1::controlNamed(const QString& name)
{
    if (m_namedControls.isEmpty() || m_twiceNamed.contains(name))
        return findChild<QObject*>(name);
    return m_namedControls.value(name).data();
}

namespace {

// The control texts by kind of control; false when the control cannot take that text.
bool setCaption(QObject* target, const QString& text)
{
    // Kinds are tried in a fixed order: action, a separate caption label, tab page, and only then
    // button, label or group box. A widget matching an earlier kind never reaches the later ones.
    if (auto* action = qobject_cast<QAction*>(target)) {
        action->setText(text);
        return true;
    }
    // A control may carry its caption label in the "pavrelCaption" property; when that property is
    // unset, the value is null, the cast fails and the control itself is tried next.
    if (auto* caption = qobject_cast<QLabel*>(target->property("pavrelCaption").value<QObject*>())) {
        caption->setText(text);
        return true;
    }
    // A page of a tab widget takes the caption as its tab text.
    auto* widget = qobject_cast<QWidget*>(target);
    if (widget && widget->parentWidget()) {
        // A tab page's parent is the tab widget's internal stack, so the tab widget is the
        // grandparent. indexOf gives -1 for a widget that is not one of its pages, and the code
        // falls through to the other kinds.
        if (auto* tabs = qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget())) {
            const int index = tabs->indexOf(widget);
            if (index >= 0) {
                tabs->setTabText(index, text);
                return true;
            }
        }
    }
    if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(target))
        box->setTitle(text);
    else
        return false;
    return true;
}

bool setItemText(QObject* target, int index, const QString& text)
{
    // Only a control of an unsupported kind returns false. An index past the bar's, combo's or
    // list's items is skipped without a write, yet still counts as handled.
    if (auto* bar = qobject_cast<LinkBar*>(target)) {
        if (QToolButton* b = bar->item(index))
            b->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(target)) {
        if (index < combo->count())
            combo->setItemText(index, text);
    } else if (auto* list = qobject_cast<QListWidget*>(target)) {
        if (QListWidgetItem* item = list->item(index))
            item->setText(text);
    } else {
        return false;
    }
    return true;
}

bool setColumnTitle(QObject* target, int index, const QString& text)
{
    // For a tree, an index at or past columnCount is skipped. Other item views pass the title to
    // their model's setHeaderData, which decides whether the section exists; a view without a
    // model counts as unable to take titles.
    if (auto* tree = qobject_cast<QTreeWidget*>(target)) {
        if (index < tree->columnCount())
            tree->headerItem()->setText(index, text);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(target); view && view->model()) {
        view->model()->setHeaderData(index, Qt::Horizontal, text);
    } else {
        return false;
    }
    return true;
}

// Writes a row's text into a named control; false when the control cannot take that text.
bool writeControlText(QObject* target, const ControlRef& ref, const QString& text)
{
    // Hint rows always report success, even when the target is neither an action nor a widget and
    // nothing is written.
    switch (ref.what) {
    case ControlProperty::Hint:
    case ControlProperty::ButtonHint:
        if (auto* action = qobject_cast<QAction*>(target))
            action->setToolTip(text);
        else if (auto* widget = qobject_cast<QWidget*>(target))
            widget->setToolTip(text);
        return true;
    case ControlProperty::Caption:
        return setCaption(target, text);
    case ControlProperty::Item:
        return setItemText(target, ref.index, text);
    case ControlProperty::Column:
        return setColumnTitle(target, ref.index, text);
    }
    // Reached only for a ControlProperty value outside the cases above.
    return false;
}

// The texts the controls under some roots start with: each row written to a control found
// under them, the window's own texts only with the roots that hold them.
class BuiltInTextSink final : public ControlTextSink
{
public:
    using OwnText = std::function<bool(const ControlRef&, const QString&)>;
    // The map is built once from each root and all its descendants, with the root prepended. For a
    // name held more than once, the first object met keeps it: a root before its children, and
    // earlier roots before later ones.
    BuiltInTextSink(const QList<QWidget*>& roots, OwnText own) : m_own(std::move(own))
    {
        for (QWidget* root : roots) {
            QList<QObject*> objects = root->findChildren<QObject*>();
            objects.prepend(root);
            for (QObject* object : std::as_const(objects)) {
                const QString name = object->objectName();
                if (!name.isEmpty() && !m_named.contains(name))
                    m_named.insert(name, object);
            }
        }
    }
    void setText(const ControlRef& ref, const QString& text) override
    {
        // Rows the window claims for its own controls stop here. A row naming no control under the
        // roots, or one of a kind that cannot take the text, is dropped without being recorded.
        if (m_own(ref, text))
            return;
        if (QObject* target = m_named.value(ref.control))
            writeControlText(target, ref, text);
    }
    // Standard texts and the report designer language are ignored while the built-in texts are
    // written.
    void setStandardTexts(StandardTexts) override {}
    void setReportDesignerLanguage(const QString&) override {}

private:
    OwnText m_own;
    QHash<QString, QObject*> m_named;
};

} // namespace

// Every Ribbon1 button-hint row and every AppMenu1 item row is claimed with true, even when the
// index is out of range or the control lies outside the roots. Such rows therefore never reach the
// lookup by name. A null roots pointer places no restriction.
bool TAForm1::setOwnText(const ControlRef& ref, const QString& text, const QList<QWidget*>* roots)
{
    const auto under = [roots](QWidget* widget) {
        if (!roots)
            return true;
        for (QWidget* root : *roots)
            if (root == widget || root->isAncestorOf(widget))
                return true;
        return false;
    };
    if (ref.control == QLatin1String("Ribbon1") && ref.what == ControlProperty::ButtonHint) {
        if (ref.index >= 0 && ref.index < m_quickButtons.size() && under(m_quickButtons.at(ref.index))) {
            m_quickButtons.at(ref.index)->setToolTip(text);
            m_quickButtons.at(ref.index)->setText(text.trimmed()); // read out in place of the picture
        }
        return true;
    }
    if (ref.control == QLatin1String("AppMenu1") && ref.what == ControlProperty::Item) {
        // The table index is mapped to a list row by appMenuRow; item() gives null for a row that
        // does not exist, and the text is then skipped.
        if (QListWidgetItem* item = m_appMenuItems ? m_appMenuItems->item(appMenuRow(ref.index)) : nullptr)
            if (under(m_appMenuItems))
                item->setText(text);
        return true;
    }
    return false;
}

void TAForm1::writeBuiltInTexts(const QList<QWidget*>& roots)
{
    // The lambda holds roots by reference, which stays valid because the sink lives only for this
    // call.
    BuiltInTextSink sink(roots,
                         [&](const ControlRef& ref, const QString& text) { return setOwnText(ref, text, &roots); });
    writeBuiltInControlTexts(sink);
}

void TAForm1::setText(const ControlRef& ref, const QString& text)
{
    // Set before any write, so it is set even when the text ends up unbound.
    m_controlTextsWritten = true;
    if (setOwnText(ref, text, nullptr))
        return;
    QObject* target = controlNamed(ref.control);
    // Names with no control, or whose control cannot take this kind of text, are collected in
    // m_unbound.
    if (!target || !writeControlText(target, ref, text))
        m_unbound.insert(ref.control);
}

void TAForm1::setStandardTexts(StandardTexts which)
{
    m_standardTexts.apply(which);
}

void TAForm1::setReportDesignerLanguage(const QString& languageFile)
{
    m_reportDesignerLanguage = languageFile;
}

} // namespace pavrel
