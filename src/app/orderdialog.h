#pragma once
// TAForm9, the order details of the current requisition, and the small dialog for a line
// added separately.

#include "app/shell.h"
#include "requisitions/reqcontext.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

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
    // The build steps of the constructor.
    void buildFields();
    void buildLayout();
    void connectSignals();
    // False when a caption was too long (the rest keep the form's own).
    bool setCaptions();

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
    QToolButton* m_fill = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_lCustomer = nullptr;
    QLabel* m_lDate = nullptr;
    QLabel* m_lGuests = nullptr;
    QLabel* m_lPayment = nullptr;
    QLabel* m_lPlace = nullptr;
    QLabel* m_lNote = nullptr;
};

// Shows TAForm9 through the shell's dialog runner; true when the details were accepted.
bool ShowOrderDetails(Shell& shell, RequisitionState& state, QWidget* parent);

} // namespace pavrel
