#pragma once
// TAForm9, the order details of the current requisition, and the small dialog for a line
// added separately.

#include "app/shell.h"
#include "requisitions/reqcontext.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace pavrel {

class TAForm9 : public QDialog
{
    Q_OBJECT
public:
    TAForm9(Shell& shell, RequisitionState& state, QWidget* parent = nullptr);
    // Set only by a successful OK.
    bool OrderAccepted() const { return m_accepted; }

public slots:
    void okClicked();

private:
    Shell& m_shell;
    RequisitionState& m_state;
    bool m_accepted = false;
    QLineEdit* m_customer;
    QLineEdit* m_date;
    QLineEdit* m_time;
    QSpinBox* m_guests;
    QDoubleSpinBox* m_payment;
    QComboBox* m_place;
    QComboBox* m_note;
};

// Shows TAForm9 through the shell's dialog runner; true when the details were accepted.
bool ShowOrderDetails(Shell& shell, RequisitionState& state, QWidget* parent);

} // namespace pavrel
