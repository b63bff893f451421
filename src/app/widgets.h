#pragma once
// Small widgets the main window is made of.

#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QToolButton>
#include <QWidget>

namespace pavrel {

// A splitter that reports when the user lets go of a handle, so limits apply after the drag.
class LimitedSplitter : public QSplitter
{
    Q_OBJECT
public:
    explicit LimitedSplitter(Qt::Orientation o, QWidget* parent = nullptr) : QSplitter(o, parent) {}
    void setHandlesEnabled(bool on);
    bool handlesEnabled() const;

signals:
    void handleReleased();

protected:
    QSplitterHandle* createHandle() override;
};

// A titled list with check boxes; the title is the list's caption.
class CheckListBox : public QWidget
{
    Q_OBJECT
public:
    CheckListBox(const QString& name, QWidget* parent = nullptr);
    QListWidget* list() const { return m_list; }
    QLabel* caption() const { return m_caption; }

private:
    QLabel* m_caption;
    QListWidget* m_list;
};

// A column of link buttons; item k is the k-th button.
class LinkBar : public QWidget
{
    Q_OBJECT
public:
    LinkBar(const QString& name, int itemCount, QWidget* parent = nullptr);
    QToolButton* item(int index) const;
    int count() const { return int(m_items.size()); }

signals:
    void itemClicked(int index);

private:
    QList<QToolButton*> m_items;
};

} // namespace pavrel
