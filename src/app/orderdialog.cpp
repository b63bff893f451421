/*
 * Runs a modal dialog that edits the order details of the current requisition record: customer,
 * date and time, guest count, payment, place and note. The constructor fills the fields from
 * orderDetailsOf for the current record, lays them out in a form, wires the buttons and then sets
 * the captions from the language tables. OK gathers the fields into an OrderDetails and hands it
 * to acceptOrderDetails. When that names a field, focus goes back to it and the dialog stays open;
 * otherwise the dialog is accepted. ShowOrderDetails runs the dialog and returns the result read
 * from it.
 */
#include "app/orderdialog.h"

#include "app/apptexts.h"
#include "app/pagehelpers.h"
#include "catalogue/catalogue.h"
#include "common/format.h"
#include "common/messages.h"
#include "lang/languages.h"
#include "lang/uilines.h"
#include "requisitions/orderdetails.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace pavrel {

namespace {

QLabel* namedLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The list is editable with the NoInsert policy, so typed entries are not added to it. The edit
// text is set after the sorted items, so the given text shows even when it is not one of them.
QComboBox* rememberedCombo(const char* name, const QList<AListss>& items, const QString& text, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    QStringList texts;
    for (const AListss& s : items)
        texts << s.s;
    texts.sort();
    c->addItems(texts);
    c->setEditText(text);
    return c;
}

} // namespace

TAForm9::TAForm9(Shell& shell, RequisitionState& state, QWidget* parent)
    : QDialog(parent), m_shell(shell), m_state(state)
{
    setObjectName(QStringLiteral("TAForm9"));
    setWindowTitle(shell.lang.UiText(lines::OrderDetailsTitle));
    setModal(true);
    buildFields();
    buildLayout();
    connectSignals();
    if (setCaptions())
        PlayBeep(shell.ui, shell.data.cfg.SoundsOn);
}

void TAForm9::buildFields()
{
    const AppData& d = m_shell.data;
    const AListMTy& m = d.current.curMty();
    // The record and a date proposed from the shell's clock both go to orderDetailsOf, whose
    // result supplies every initial field value.
    const OrderDetails shown = orderDetailsOf(m, proposedEventDate(m_shell.clock));

    m_customer = new QLineEdit(shown.customer, this);
    m_customer->setObjectName(QStringLiteral("Edit_ZAKAZCIK"));
    m_customer->setEnabled(!customerLocked(m));
    // A customer that can no longer be edited cannot be scrolled either: show it whole when it is
    // of a usual length, and from its start otherwise.
    const QFontMetrics metrics = m_customer->fontMetrics();
    // With an average character width of 7 px, the width is held between 252 and 420. A customer
    // 300 px wide gets 316, and one 500 px wide gets 420, shown from its first character.
    m_customer->setMinimumWidth(qBound(metrics.averageCharWidth() * 36, metrics.horizontalAdvance(shown.customer) + 16,
                                       metrics.averageCharWidth() * 60));
    m_customer->setCursorPosition(0);
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("DateEdit_MT"));
    // '9' requires a digit, and the "; " suffix makes unfilled positions show as spaces. In the
    // time mask, the leading '0' lets the first hour digit stay empty.
    m_date->setInputMask(QStringLiteral("99.99.9999; "));
    m_date->setText(shown.date);
    m_time = new QLineEdit(this);
    m_time->setObjectName(QStringLiteral("TimeEditTM"));
    m_time->setInputMask(QStringLiteral("09:99; "));
    // Without an event date the time is left unset, so only the mask's blanks show.
    if (hasEventDate(m))
        m_time->setText(shown.time);
    m_guests = new QSpinBox(this);
    m_guests->setObjectName(QStringLiteral("SpinEditKG"));
    // A guest count outside 1..999 is clamped by the spin box when set.
    m_guests->setRange(1, 999);
    m_guests->setValue(shown.guests);
    m_payment = new QDoubleSpinBox(this);
    m_payment->setObjectName(QStringLiteral("SpinEdit_OPLATA"));
    m_payment->setDecimals(2);
    m_payment->setSingleStep(0.01);
    m_payment->setRange(0, 1e12);
    m_payment->setValue(shown.payment);
    m_fill = new QToolButton(this);
    m_fill->setObjectName(QStringLiteral("Button_STOIM"));
    m_fill->setText(QStringLiteral("="));
    m_place = rememberedCombo("ComboBox_MestProv", d.texts.mestoList(), shown.place, this);
    m_note = rememberedCombo("ComboBox_PrimMT", d.texts.primList(), shown.note, this);

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("Button_OK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("Button_Cansel"));
}

void TAForm9::buildLayout()
{
    auto* form = new QFormLayout;
    m_lCustomer = namedLabel("Label_ZAKAZCIK", this);
    m_lDate = namedLabel("LabelDT", this);
    m_lGuests = namedLabel("LabelKG", this);
    m_lPayment = namedLabel("Label_OPLATA", this);
    m_lPlace = namedLabel("Label311", this);
    m_lNote = namedLabel("Label312", this);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_date, 1);
    dateRow->addWidget(m_time);
    auto* payRow = new QHBoxLayout;
    payRow->addWidget(m_payment, 1);
    payRow->addWidget(m_fill);
    form->addRow(m_lCustomer, m_customer);
    form->addRow(m_lDate, dateRow);
    form->addRow(m_lGuests, m_guests);
    form->addRow(m_lPayment, payRow);
    form->addRow(m_lPlace, m_place);
    form->addRow(m_lNote, m_note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void TAForm9::connectSignals()
{
    // The "=" button copies the current record's STOIM into the payment field.
    connect(m_fill, &QToolButton::clicked, this, [this] { m_payment->setValue(m_shell.data.current.curMty().STOIM); });
    connect(m_ok, &QPushButton::clicked, this, &TAForm9::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TAForm9::setCaptions()
{
    // Captions in table order; the first one that is too long stops the rest, which keep the
    // built-in Russian texts.
    static const QStringList russian = builtInTable(0);
    const struct
    {
        QWidget* target;
        int line;
        int limit;
    } captions[] = {{m_lCustomer, apptext::Customer, 20}, {m_lDate, apptext::DateTime, 20},
                    {m_lGuests, apptext::Guests, 20},     {m_lPayment, apptext::Payment, 20},
                    {m_lPlace, apptext::Place, 30},       {m_lNote, apptext::Note, 30},
                    {m_ok, apptext::OrderApply, 12},      {m_cancel, apptext::Cancel, 12}};
    bool fits = true;
    // For example, if the guest caption comes back longer than 20 characters, the labels before it
    // keep their own texts. That caption and every later one get the built-in texts, and the
    // function returns false.
    for (const auto& c : captions) {
        QString text = russian.value(c.line);
        if (fits) {
            // CheckedText gets the limit and the shell's ui along with the table line. The length
            // is checked again here, so only texts within the limit are used.
            const QString own = m_shell.lang.CheckedText(c.line, c.limit, m_shell.ui);
            fits = own.size() <= c.limit;
            if (fits)
                text = own;
        }
        if (auto* label = qobject_cast<QLabel*>(c.target))
            label->setText(text);
        else if (auto* button = qobject_cast<QPushButton*>(c.target))
            button->setText(text);
    }
    return fits;
}

void TAForm9::okClicked()
{
    ReqContext ctx{m_shell.data, m_shell.ui, m_shell.lang, m_shell.locale, m_shell.clock, m_state};
    // The time is read with displayText, which keeps the mask's blanks. The other line edits use
    // text(), and the combos use their current edit text.
    OrderDetails entry{m_customer->text(), m_date->text(),         m_time->displayText(), m_guests->value(),
                       m_payment->value(), m_place->currentText(), m_note->currentText()};
    // Each field that acceptOrderDetails names gets the focus, and the dialog stays open for
    // correction.
    switch (acceptOrderDetails(ctx, entry)) {
    case OrderField::Customer:
        m_customer->setFocus();
        return;
    case OrderField::Date:
        m_date->setFocus();
        return;
    case OrderField::Payment:
        m_payment->setFocus();
        return;
    case OrderField::None:
        break;
    }
    // The time as acceptOrderDetails left it in the entry is shown again before the dialog closes.
    m_time->setText(entry.time);
    m_accepted = true;
    accept();
}

// The dialog lives on the stack for the call; its accepted state is read after execDialog returns.
bool ShowOrderDetails(Shell& shell, RequisitionState& state, QWidget* parent)
{
    TAForm9 dialog(shell, state, parent);
    shell.execDialog(dialog);
    return dialog.OrderAccepted();
}

} // namespace pavrel
