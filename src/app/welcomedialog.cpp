/*
 * Builds the first-start form: establishment and company names, three rows of post and signer
 * name, the compiler's name, and a choice between an empty and a sample catalogue, all preset from
 * a FirstStartForm. answer() returns a copy of that form with only the edited fields replaced, so
 * captions and labels pass through unchanged.
 */
#include "app/welcomedialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pavrel {

namespace {

// Makes a named line edit with the shared length cap and a minimum width, so the tests and the
// layout can address every field the same way.
QLineEdit* field(const char* name, const QString& text, QWidget* parent)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(149); // as much as the data file keeps
    e->setMinimumWidth(180);
    return e;
}

} // namespace

WelcomeDialog::WelcomeDialog(const FirstStartForm& form, QWidget* parent) : QDialog(parent), m_form(form)
{
    setObjectName(QStringLiteral("WelcomeDialog"));
    setWindowTitle(form.caption);
    auto* v = new QVBoxLayout(this);

    auto* title = new QLabel(form.caption, this);
    title->setObjectName(QStringLiteral("Label_WelcomeTitle"));
    QFont big = title->font();
    big.setBold(true);
    // pointSizeF() is -1 for a font sized in pixels, and such a title keeps its size. Otherwise it
    // grows by 1.3, for example from 9 to 11.7 points.
    if (big.pointSizeF() > 0)
        big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    v->addWidget(title);
    auto* intro = new QLabel(form.intro, this);
    intro->setObjectName(QStringLiteral("Label_WelcomeIntro"));
    intro->setWordWrap(true);
    v->addWidget(intro);

    auto* names = new QGridLayout;
    m_est = field("Edit_WelcomeEst", form.estName, this);
    m_company = field("Edit_WelcomeCompany", form.company, this);
    auto* estLabel = new QLabel(form.estLabel, this);
    // Making the field the label's buddy lets the label's shortcut move focus to the field.
    estLabel->setBuddy(m_est);
    auto* companyLabel = new QLabel(form.companyLabel, this);
    companyLabel->setBuddy(m_company);
    names->addWidget(estLabel, 0, 0);
    names->addWidget(m_est, 0, 1);
    names->addWidget(companyLabel, 1, 0);
    names->addWidget(m_company, 1, 1);
    v->addLayout(names);

    auto* signs = new QGroupBox(form.signaturesLabel, this);
    signs->setObjectName(QStringLiteral("GroupBox_WelcomeSigns"));
    auto* g = new QGridLayout(signs);
    g->addWidget(new QLabel(form.postLabel, signs), 0, 0);
    g->addWidget(new QLabel(form.nameLabel, signs), 0, 1);
    for (int i = 0; i < 3; ++i) {
        // The rows are named Edit_WelcomePost1..3 and Edit_WelcomeName1..3 by their one-based
        // number.
        const QByteArray post = "Edit_WelcomePost" + QByteArray::number(i + 1);
        const QByteArray name = "Edit_WelcomeName" + QByteArray::number(i + 1);
        // value(i) gives an empty string past the list's end, so a form with fewer than three
        // posts or names shows the missing rows blank.
        m_posts.append(field(post.constData(), form.posts.value(i), signs));
        m_names.append(field(name.constData(), form.names.value(i), signs));
        g->addWidget(m_posts.last(), i + 1, 0);
        g->addWidget(m_names.last(), i + 1, 1);
    }
    m_composedBy = field("Edit_WelcomeComposedBy", form.composedBy, signs);
    auto* composedLabel = new QLabel(form.composedByLabel, signs);
    composedLabel->setBuddy(m_composedBy);
    g->addWidget(composedLabel, 4, 0);
    g->addWidget(m_composedBy, 4, 1);
    v->addWidget(signs);

    auto* empty = new QRadioButton(form.emptyCatalogue, this);
    empty->setObjectName(QStringLiteral("Radio_WelcomeEmpty"));
    m_sample = new QRadioButton(form.sampleCatalogue, this);
    m_sample->setObjectName(QStringLiteral("Radio_WelcomeSample"));
    (form.sample ? m_sample : empty)->setChecked(true);
    v->addWidget(empty);
    v->addWidget(m_sample);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* start = buttons->addButton(form.start, QDialogButtonBox::AcceptRole);
    start->setObjectName(QStringLiteral("Button_WelcomeStart"));
    start->setDefault(true);
    QPushButton* cancel = buttons->addButton(form.cancel, QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Button_WelcomeCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(buttons);
    m_est->setFocus();
}

FirstStartForm WelcomeDialog::answer() const
{
    FirstStartForm out = m_form;
    out.estName = m_est->text();
    out.company = m_company->text();
    // The lists are rebuilt from the fields, so the answer always holds exactly three posts and
    // three names, whatever length the original form had.
    out.posts.clear();
    out.names.clear();
    for (int i = 0; i < 3; ++i) {
        out.posts.append(m_posts.at(i)->text());
        out.names.append(m_names.at(i)->text());
    }
    out.composedBy = m_composedBy->text();
    // Only the sample button is read, because the empty-catalogue button is always its opposite.
    out.sample = m_sample->isChecked();
    return out;
}

} // namespace pavrel
