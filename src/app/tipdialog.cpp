/*
 * Holds the dialog that edits a dish type's name and sign picture. The constructor copies the
 * given values into the fields and clears the accepted flag. okClicked writes the name, sign and
 * flag back only after acceptTypeName takes the name, so cancelling leaves the values as they
 * were. A beep sounds when the dialog opens and again when it is destroyed. In server mode both
 * fields are shown but cannot be edited.
 */
#include "app/tipdialog.h"

#include "app/apptexts.h"
#include "app/cataloguepictures.h"
#include "common/messages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pavrel {

TAForm5::TAForm5(Shell& shell, TypeDialogValues& values, QWidget* parent)
    : QDialog(parent), m_shell(shell), m_values(values), m_name(new QLineEdit(this)), m_sign(new QComboBox(this))
{
    setObjectName(QStringLiteral("TAForm5"));
    // The flag is cleared first, so a dialog closed by Cancel or by its window button reports
    // false.
    m_values.accepted = false;
    PlayBeep(shell.ui, shell.data.cfg.SoundsOn);
    setWindowTitle(values.name);

    auto* label10 = new QLabel(shell.lang.CheckedText(apptext::TypeName, 35, shell.ui), this);
    label10->setObjectName(QStringLiteral("Label10"));
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_name->setText(values.name);
    auto* label2 = new QLabel(shell.lang.CheckedText(apptext::TypeSign, 30, shell.ui), this);
    label2->setObjectName(QStringLiteral("Label2"));
    m_sign->setObjectName(QStringLiteral("ComboBoxEx1"));
    m_sign->setIconSize(QSize(16, 16));
    for (int k = 0; k < kTypeSignPictures; ++k)
        m_sign->addItem(typeSignIcon(k), QString());
    // A stored sign outside the picture range is clamped into it, so -1 shows the first picture.
    m_sign->setCurrentIndex(std::clamp(values.sign, 0, kTypeSignPictures - 1));
    m_sign->setMaxVisibleItems(12);

    auto* ok = new QPushButton(shell.lang.CheckedText(apptext::Apply, 12, shell.ui), this);
    ok->setObjectName(QStringLiteral("Button_OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(shell.lang.CheckedText(apptext::Cancel, 12, shell.ui), this);
    cancel->setObjectName(QStringLiteral("Button_Cansel"));
    connect(ok, &QPushButton::clicked, this, &TAForm5::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    const bool server = shell.data.cfg.isServerMode();
    m_name->setEnabled(!server);
    m_sign->setEnabled(!server);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label10, 0, 0, 1, 2);
    grid->addWidget(m_name, 1, 0, 1, 2);
    grid->addWidget(label2, 2, 0, 1, 2);
    grid->addWidget(m_sign, 3, 0, 1, 1);
    grid->addWidget(ok, 4, 0);
    grid->addWidget(cancel, 4, 1);
    setMinimumWidth(300);
}

// The beep belongs to destruction rather than to OK or Cancel, so it sounds however the dialog
// ends.
TAForm5::~TAForm5()
{
    PlayBeep(m_shell.ui, m_shell.data.cfg.SoundsOn);
}

void TAForm5::okClicked()
{
    const QString name = m_name->text();
    // When acceptTypeName refuses the name, the dialog stays open with nothing written back.
    // newType is passed through, so the check knows whether a new type is being added.
    if (!acceptTypeName({m_shell.data, m_shell.ui, m_shell.lang}, name, m_values.newType))
        return;
    m_values.name = name;
    // A combo box with no current item gives -1, which is stored as 0.
    m_values.sign = std::max(0, m_sign->currentIndex());
    m_values.accepted = true;
    accept();
}

} // namespace pavrel
