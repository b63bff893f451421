#pragma once
// The welcome of a first start: the establishment, company and signatories the documents print,
// and the catalogue to begin with.

#include "common/uiport.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace pavrel {

class WelcomeDialog : public QDialog
{
public:
    explicit WelcomeDialog(const FirstStartForm& form, QWidget* parent = nullptr);

    // The form with what the user entered and chose.
    FirstStartForm answer() const;

private:
    FirstStartForm m_form;
    QLineEdit* m_est = nullptr;
    QLineEdit* m_company = nullptr;
    QList<QLineEdit*> m_posts;
    QList<QLineEdit*> m_names;
    QLineEdit* m_composedBy = nullptr;
    QRadioButton* m_sample = nullptr;
};

} // namespace pavrel
