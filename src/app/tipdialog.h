#pragma once
// TAForm5: the name and sign of a dish type.

#include "app/shell.h"
#include "catalogue/catalogue.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace pavrel {

class TAForm5 : public QDialog
{
    Q_OBJECT
public:
    // Reads the values now; writes them back only on a successful OK.
    TAForm5(Shell& shell, TypeDialogValues& values, QWidget* parent = nullptr);
    ~TAForm5() override;

    QLineEdit* nameField() const { return m_name; }
    QComboBox* signBox() const { return m_sign; }

public slots:
    void okClicked();

private:
    Shell& m_shell;
    TypeDialogValues& m_values;
    QLineEdit* m_name;
    QComboBox* m_sign;
};

} // namespace pavrel
