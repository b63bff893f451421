#include "app/orderdialog.h"

#include "app/pagehelpers.h"
#include "catalogue/catalogue.h"
#include "common/format.h"
#include "common/messages.h"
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

QLabel* namedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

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
    const AppData& d = shell.data;
    const AListMTy& m = d.CurMty;

    m_customer = new QLineEdit(m.ZAKAZCIK, this);
    m_customer->setObjectName(QStringLiteral("Edit_ZAKAZCIK"));
    m_customer->setEnabled(m.ZAKAZCIK.isEmpty() && m.ID == 0);
    // A customer that can no longer be edited cannot be scrolled either: show it whole when it is
    // of a usual length, and from its start otherwise.
    const QFontMetrics metrics = m_customer->fontMetrics();
    m_customer->setMinimumWidth(qBound(metrics.averageCharWidth() * 36, metrics.horizontalAdvance(m.ZAKAZCIK) + 16,
                                       metrics.averageCharWidth() * 60));
    m_customer->setCursorPosition(0);
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("DateEdit_MT"));
    m_date->setInputMask(QStringLiteral("99.99.9999; "));
    m_time = new QLineEdit(this);
    m_time->setObjectName(QStringLiteral("TimeEditTM"));
    m_time->setInputMask(QStringLiteral("09:99; "));
    if (m.DAT_MRP >= 100) {
        const QDateTime when = fromDateTimeReal(m.DAT_MRP);
        m_date->setText(FormatDateDMY(m.DAT_MRP));
        m_time->setText(when.time().toString(QStringLiteral("hh:mm")));
    } else {
        m_date->setText(FormatDateDMY(proposedEventDate(shell.clock)));
    }
    m_guests = new QSpinBox(this);
    m_guests->setObjectName(QStringLiteral("SpinEditKG"));
    m_guests->setRange(1, 999);
    m_guests->setValue(qBound(1, m.KOL, 999));
    m_payment = new QDoubleSpinBox(this);
    m_payment->setObjectName(QStringLiteral("SpinEdit_OPLATA"));
    m_payment->setDecimals(2);
    m_payment->setSingleStep(0.01);
    m_payment->setRange(0, 1e12);
    m_payment->setValue(m.OPLATA);
    auto* fill = new QToolButton(this);
    fill->setObjectName(QStringLiteral("Button_STOIM"));
    fill->setText(QStringLiteral("="));
    connect(fill, &QToolButton::clicked, this, [this] { m_payment->setValue(m_shell.data.CurMty.STOIM); });
    m_place = rememberedCombo("ComboBox_MestProv", d.MestoList, m.MESTO, this);
    m_note = rememberedCombo("ComboBox_PrimMT", d.PrimList, m.PRIM, this);

    auto* ok = new QPushButton(ru(u"Применить"), this);
    ok->setObjectName(QStringLiteral("Button_OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(ru(u"Отмена"), this);
    cancel->setObjectName(QStringLiteral("Button_Cansel"));
    connect(ok, &QPushButton::clicked, this, &TAForm9::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    auto* lCustomer = namedLabel("Label_ZAKAZCIK", ru(u"Заказчик"), this);
    auto* lDate = namedLabel("LabelDT", ru(u"Дата и время"), this);
    auto* lGuests = namedLabel("LabelKG", ru(u"Кол. человек"), this);
    auto* lPayment = namedLabel("Label_OPLATA", ru(u"Оплата"), this);
    auto* lPlace = namedLabel("Label311", ru(u"Место проведения"), this);
    auto* lNote = namedLabel("Label312", ru(u"Примечание"), this);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_date, 1);
    dateRow->addWidget(m_time);
    auto* payRow = new QHBoxLayout;
    payRow->addWidget(m_payment, 1);
    payRow->addWidget(fill);
    form->addRow(lCustomer, m_customer);
    form->addRow(lDate, dateRow);
    form->addRow(lGuests, m_guests);
    form->addRow(lPayment, payRow);
    form->addRow(lPlace, m_place);
    form->addRow(lNote, m_note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Captions in table order; the first one that is too long stops the rest.
    const struct
    {
        QWidget* target;
        int line;
        int limit;
    } captions[] = {{lCustomer, 1033, 20}, {lDate, 653, 20},  {lGuests, 654, 20}, {lPayment, 1034, 20},
                    {lPlace, 655, 30},     {lNote, 297, 30},  {ok, 145, 12},      {cancel, 262, 12}};
    for (const auto& c : captions) {
        const QString text = shell.lang.CheckedText(c.line, c.limit, shell.ui);
        if (text.size() > c.limit)
            return;
        if (auto* label = qobject_cast<QLabel*>(c.target))
            label->setText(text);
        else if (auto* button = qobject_cast<QPushButton*>(c.target))
            button->setText(text);
    }
    PlayBeep(shell.ui, d.cfg.SoundsOn);
}

void TAForm9::okClicked()
{
    ReqContext ctx{m_shell.data, m_shell.ui, m_shell.lang, m_shell.locale, m_shell.clock, m_state};
    OrderEntry entry{m_customer->text(), m_date->text(), m_time->displayText(), m_guests->value(),
                     m_payment->value(), m_place->currentText(), m_note->currentText()};
    switch (AcceptOrderDetails(ctx, entry)) {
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
    m_time->setText(entry.timeText);
    m_accepted = true;
    accept();
}

bool ShowOrderDetails(Shell& shell, RequisitionState& state, QWidget* parent)
{
    TAForm9 dialog(shell, state, parent);
    shell.execDialog(dialog);
    return dialog.OrderAccepted();
}

} // namespace pavrel
