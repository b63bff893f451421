#pragma once
// The dialog that chooses one of the program's looks.

#include <QDialog>

class QListWidget;

namespace pavrel {

class TextSource;

// The skin choice: the 24 looks, preset to the current one.
class SkinDialog : public QDialog
{
    Q_OBJECT
public:
    SkinDialog(int current, const TextSource& texts, QWidget* parent);
    int chosen() const;
    QListWidget* list() const { return m_list; }

private:
    QListWidget* m_list;
};

} // namespace pavrel
