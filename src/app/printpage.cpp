/*
 * Builds the print ribbon page and routes its link clicks to the document commands. Three panels
 * sit left to right: the order-detail fields with the screen/printer switch and the menu links,
 * the requisition links, and a report date range with the history links. FillPrintPage shows the
 * order fields from the current requisition, and orderDetails reads them back for the requisition
 * and production documents. The fields are editable only when extra print data is on and the
 * requisition is new. Report links first read the typed range into the requisition state, then run
 * the command with HistoryFrom and HistoryTo.
 */
#include "app/printpage.h"

#include "app/pagehelpers.h"
#include "app/reportcommands.h"
#include "app/widgets.h"
#include "common/format.h"
#include "common/messages.h"
#include "lang/uilines.h"
#include "output/documents/officesession.h"
#include "output/documents/requisitionxls.h"
#include "output/documents/simplemenu.h"
#include "output/office/office.h"
#include "output/word/worddocument.h"
#include "requisitions/history.h"
#include "requisitions/orderdetails.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace pavrel {

namespace {

// Creates a named line edit with a Qt input mask; in the masks below, the part after ';' sets the
// blank character to a space.
QLineEdit* maskedField(const char* name, const QString& mask, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setInputMask(mask);
    return e;
}

QComboBox* editableCombo(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    // Confirmed typed entries are inserted into the list in alphabetical order.
    c->setInsertPolicy(QComboBox::InsertAlphabetically);
    return c;
}

// In these masks 9 requires a digit and 0 only allows one, so the hour may have a single digit.
const QString kDateMask = QStringLiteral("99.99.9999; ");
const QString kTimeMask = QStringLiteral("09:99; ");

} // namespace

PrintPage::PrintPage(Shell& shell, RequisitionState& state, QWidget* parent)
    : QWidget(parent), m_shell(shell), m_state(state)
{
    setObjectName(QStringLiteral("RibbonPage_Pechat"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(buildMenuPanel());
    layout->addWidget(buildRequisitionPanel(), 1);
    layout->addWidget(buildReportPanel(), 1);
    // enableDocumentLinks must run before updateLinkHints, which chooses each tooltip by whether
    // its item is enabled; UpdatePrintPageState needs all the fields built above.
    enableDocumentLinks();
    connectSignals();
    UpdatePrintPageState();
    updateLinkHints();
}

QWidget* PrintPage::buildMenuPanel()
{
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("Panel_Pechat"));
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(buildOrderFields(left));
    ll->addWidget(buildOutputSwitches(left));
    m_links = new LinkBar(QStringLiteral("LinkBar_Pechat"), 6, left);
    ll->addWidget(m_links, 1);
    return left;
}

QWidget* PrintPage::buildOrderFields(QWidget* parent)
{
    // Order details for the requisition documents.
    auto* details = new QWidget(parent);
    details->setObjectName(QStringLiteral("Panel_DopD"));
    auto* form = new QFormLayout(details);
    form->setContentsMargins(0, 0, 0, 0);
    const auto label = [&](const char* name) {
        auto* l = new QLabel(details);
        l->setObjectName(QLatin1String(name));
        // Each label is collected in m_labels so that UpdatePrintPageState can enable or grey all
        // of them together.
        m_labels.append(l);
        return l;
    };
    m_customer = new QLineEdit(details);
    m_customer->setObjectName(QStringLiteral("Edit_ZAKAZCIK"));
    m_date = maskedField("DateEdit_MT", kDateMask, details);
    m_time = maskedField("TimeEditTM", kTimeMask, details);
    m_guests = new QSpinBox(details);
    m_guests->setObjectName(QStringLiteral("SpinEditKG"));
    m_guests->setRange(1, 999);
    m_payment = new QDoubleSpinBox(details);
    m_payment->setObjectName(QStringLiteral("SpinEdit_OPLATA"));
    m_payment->setDecimals(2);
    m_payment->setSingleStep(0.01);
    m_payment->setRange(0, 1e12);
    m_place = editableCombo("ComboBox_MestProv", details);
    m_note = editableCombo("ComboBox_PrimMT", details);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_date, 1);
    dateRow->addWidget(m_time);
    form->addRow(label("Label_ZAKAZCIK"), m_customer);
    form->addRow(label("LabelDT"), dateRow);
    form->addRow(label("LabelKG"), m_guests);
    form->addRow(label("Label_OPLATA"), m_payment);
    form->addRow(label("Label311"), m_place);
    form->addRow(label("Label312"), m_note);
    // The check box takes a whole row; clicking it stores UseExtraPrintData and updates which
    // fields are editable (see connectSignals).
    m_useExtra = new QCheckBox(details);
    m_useExtra->setObjectName(QStringLiteral("Check_IspDopD"));
    form->addRow(m_useExtra);
    return details;
}

QWidget* PrintPage::buildOutputSwitches(QWidget* parent)
{
    auto* switches = new QWidget(parent);
    auto* sl = new QHBoxLayout(switches);
    sl->setContentsMargins(0, 0, 0, 0);
    m_printN = new QToolButton(switches);
    m_printN->setObjectName(QStringLiteral("Print_N"));
    m_printN->setCheckable(true);
    m_printY = new QToolButton(switches);
    m_printY->setObjectName(QStringLiteral("Print_Y"));
    m_printY->setCheckable(true);
    // The exclusive group makes Print_N and Print_Y behave as a radio pair; Print_N starts
    // checked, and showOutputChoice later sets one of them from ShowOnScreen.
    m_outputGroup = new QButtonGroup(this);
    m_outputGroup->setExclusive(true);
    m_outputGroup->addButton(m_printN);
    m_outputGroup->addButton(m_printY);
    m_printN->setChecked(true);
    sl->addWidget(m_printN);
    sl->addWidget(m_printY);
    sl->addStretch(1);
    return switches;
}

QWidget* PrintPage::buildRequisitionPanel()
{
    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("Panel_PechatMT"));
    auto* ml = new QVBoxLayout(middle);
    ml->setContentsMargins(0, 0, 0, 0);
    m_requisitionLinks = new LinkBar(QStringLiteral("LinkBar_MT"), 6, middle);
    ml->addWidget(m_requisitionLinks, 1);
    return middle;
}

QWidget* PrintPage::buildReportPanel()
{
    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("Panel_PechatMT3"));
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    // Report range: from three days ago to now.
    auto* range = new QWidget(right);
    auto* rg = new QFormLayout(range);
    rg->setContentsMargins(0, 0, 0, 0);
    // The default range ends now by the shell's clock and starts exactly three days earlier at the
    // same time of day.
    const QDateTime now = m_shell.clock.now();
    const QDateTime before = now.addDays(-3);
    m_dateFrom = maskedField("DateEdit_S", kDateMask, range);
    m_timeFrom = maskedField("TimeEdit_S", kTimeMask, range);
    m_dateTo = maskedField("DateEdit_PO", kDateMask, range);
    m_timeTo = maskedField("TimeEdit_PO", kTimeMask, range);
    m_dateFrom->setText(FormatDateDMY(before.date()));
    m_timeFrom->setText(before.time().toString(QStringLiteral("hh:mm")));
    m_dateTo->setText(FormatDateDMY(now.date()));
    m_timeTo->setText(now.time().toString(QStringLiteral("hh:mm")));
    // Each row pairs a label with a stretched date field and a time field; the tuples keep the
    // label name and both fields together.
    for (auto [name, date, time] :
         {std::tuple{"LabelS", m_dateFrom, m_timeFrom}, std::tuple{"LabelPO", m_dateTo, m_timeTo}}) {
        auto* l = new QLabel(range);
        l->setObjectName(QLatin1String(name));
        auto* row = new QHBoxLayout;
        row->addWidget(date, 1);
        row->addWidget(time);
        rg->addRow(l, row);
    }
    m_showAll = new QCheckBox(range);
    m_showAll->setObjectName(QStringLiteral("CheckBox_PokVseComp"));
    rg->addRow(m_showAll);
    rl->addWidget(range);
    m_reportLinks = new LinkBar(QStringLiteral("LinkBar_MT3"), 5, right);
    rl->addWidget(m_reportLinks, 1);
    return right;
}

// Every item is first disabled and only the listed ones are enabled again, so an item not listed
// here stays disabled and gets the coming tooltip in updateLinkHints.
void PrintPage::enableDocumentLinks()
{
    // Item 0 of each bar is its heading.
    for (LinkBar* bar : {m_links, m_requisitionLinks, m_reportLinks})
        for (int i = 0; i < bar->count(); ++i)
            bar->item(i)->setEnabled(false);
    // Menus: 1 simple in the spreadsheet, 2 simple in the word processor, 3 colourful, 4 with
    // pictures, 5 the self-designed band report. Requisition: 1 in the spreadsheet, 2 in the word
    // processor, 3 as a band report. History: the events and the dishes reports.
    for (int i : {1, 2, 3, 4, 5})
        m_links->item(i)->setEnabled(true);
    for (int i : {1, 2, 3})
        m_requisitionLinks->item(i)->setEnabled(true);
    for (int i : {1, 2})
        m_reportLinks->item(i)->setEnabled(true);
    // The production sheet and purchase list: a band report and a spreadsheet of each.
    for (int i : {4, 5})
        m_requisitionLinks->item(i)->setEnabled(true);
    for (int i : {3, 4})
        m_reportLinks->item(i)->setEnabled(true);
}

void PrintPage::connectSignals()
{
    // clicked is emitted only on user clicks, not on setChecked, so fillAtStart does not write the
    // setting back.
    connect(m_useExtra, &QCheckBox::clicked, this, [this](bool on) {
        m_shell.data.cfg.UseExtraPrintData = on;
        UpdatePrintPageState();
    });
    connect(m_outputGroup, &QButtonGroup::buttonClicked, this, [this](QAbstractButton*) {
        // ShowOnScreen is true when Print_N is the checked button, and the data is marked
        // modified.
        m_shell.data.cfg.ShowOnScreen = m_printN->isChecked();
        m_shell.data.SetModified();
    });
    connect(m_links, &LinkBar::itemClicked, this, &PrintPage::menuLinkClicked);
    connect(m_requisitionLinks, &LinkBar::itemClicked, this, &PrintPage::requisitionLinkClicked);
    connect(m_reportLinks, &LinkBar::itemClicked, this, &PrintPage::reportLinkClicked);
}

void PrintPage::menuLinkClicked(int index)
{
    // Index 0 is the heading, so it and any unlisted index do nothing.
    if (index == 1)
        makeSimpleMenuExcel();
    else if (index == 2)
        makeSimpleMenuWord();
    else if (index == 3)
        makeDecoratedMenu(DecoratedMenuKind::Colourful);
    else if (index == 4)
        makeDecoratedMenu(DecoratedMenuKind::Illustrated);
    else if (index == 5)
        menuReport();
}

void PrintPage::reportLinkClicked(int index)
{
    // Items 1 and 2 are the events and dishes history reports, and 3 and 4 the production report
    // and its spreadsheet; the bool picks the second of each pair.
    if (index == 1 || index == 2) {
        historyReport(index == 2);
    } else if (index == 3 || index == 4) {
        periodProduction(index == 4);
    }
}

void PrintPage::makeDecoratedMenu(DecoratedMenuKind kind)
{
    Shell& s = m_shell;
    Office& office = *s.office;
    auto doc = std::make_shared<WordDocument>();
    doc->setTextSource(&s.lang);
    // MenuEnv carries the data, language, locale, today's date and the system short date format,
    // plus two callbacks. The first forwards progress percentages to the office. The second calls
    // StartWord and, only if that succeeds, starts the progress display and sets the making-menu
    // status text; otherwise it returns false.
    MenuEnv env{s.data,
                s.lang,
                s.locale,
                s.clock.now().date(),
                QLocale::system().dateFormat(QLocale::ShortFormat),
                [&office](int percent) { office.setProgress(percent); },
                [&office, &s] {
                    if (!office.StartWord())
                        return false;
                    office.ProgressStart();
                    office.setStatusText(s.lang.UiText(officetext::MakingMenu));
                    return true;
                }};
    const MenuBuildResult result = buildDecoratedMenu(*doc, kind, env);
    // Only a refusal for too few columns is explained to the user; any other refusal returns
    // silently.
    if (!result.produced) {
        if (result.refusal == MenuRefusal::TooFewColumns)
            ShowNotice(s.ui, s.lang, result.reason, true);
        return;
    }
    // The document is finished under the caption of the link that made it: item 3 for colourful,
    // item 4 for illustrated.
    office.FinishWordDocument(doc, m_links->item(kind == DecoratedMenuKind::Colourful ? 3 : 4)->text());
}

void PrintPage::updateLinkHints()
{
    // coming is the tooltip for disabled items: the DocumentComing line padded with spaces.
    const QString coming = QLatin1Char(' ') + m_shell.lang.UiText(lines::DocumentComing) + QLatin1Char(' ');
    // Items 1 and 2 of the menu and requisition bars get the spreadsheet and word-processor hints;
    // the production items get the production hint or the spreadsheet hint; any other item gets an
    // empty tooltip.
    const auto kind = [this](LinkBar* bar, int i) -> QString {
        // Items of the same caption differ by what they make.
        int line = 0;
        if (bar == m_links || bar == m_requisitionLinks)
            line = i == 1 ? lines::HintXlsx : i == 2 ? lines::HintDocx : 0;
        // The production links: the report, then its spreadsheet.
        if ((bar == m_requisitionLinks && i == 4) || (bar == m_reportLinks && i == 3))
            line = lines::ProductionHint;
        else if ((bar == m_requisitionLinks && i == 5) || (bar == m_reportLinks && i == 4))
            line = lines::HintXlsx;
        return line ? QLatin1Char(' ') + m_shell.lang.UiText(line) + QLatin1Char(' ') : QString();
    };
    // Item 0 of each bar is its heading; the others are documents.
    for (LinkBar* bar : {m_links, m_requisitionLinks, m_reportLinks})
        for (int i = 1; i < bar->count(); ++i)
            bar->item(i)->setToolTip(bar->item(i)->isEnabled() ? kind(bar, i) : coming);
}

OrderDetails PrintPage::orderDetails() const
{
    OrderDetails f;
    f.customer = m_customer->text();
    // Date and time are read with displayText, which returns the field exactly as shown, mask
    // separators and blanks included.
    f.date = m_date->displayText();
    f.time = m_time->displayText();
    f.guests = m_guests->value();
    f.place = m_place->currentText();
    f.note = m_note->currentText();
    return f;
}

void PrintPage::makeRequisitionWord()
{
    // Each office document command returns silently when the shell has no office object.
    if (!m_shell.office)
        return;
    OfficeWordSession session(*m_shell.office, m_shell.lang);
    // The pavrel:: prefix is needed because the member function of the same name would otherwise
    // hide the free function.
    pavrel::makeRequisitionWord(session, m_shell.data, orderDetails(), m_shell.lang, m_shell.locale,
                                m_shell.clock.now().date());
}

void PrintPage::makeSimpleMenuWord()
{
    if (!m_shell.office)
        return;
    OfficeWordSession session(*m_shell.office, m_shell.lang);
    pavrel::makeSimpleMenuWord(session, m_shell.data, m_shell.lang, m_shell.locale, m_shell.clock.now().date());
}

void PrintPage::makeSimpleMenuExcel()
{
    if (!m_shell.office)
        return;
    OfficeSheetSession session(*m_shell.office, m_shell.lang);
    pavrel::makeSimpleMenuExcel(session, m_shell.data, m_shell.lang, m_shell.locale, m_shell.clock.now().date());
}

void PrintPage::requisitionLinkClicked(int item)
{
    if (item == 1) {
        LinkBar_MTItems1Click();
    } else if (item == 2) {
        makeRequisitionWord();
    } else if (item == 3) {
        requisitionReport();
    } else if (item == 4 || item == 5) {
        // Items 4 and 5 are the production report and its spreadsheet for the current requisition.
        currentProduction(item == 5);
    }
}

void PrintPage::currentProduction(bool asSheet)
{
    // Nothing is produced for a requisition with no lines.
    if (m_shell.data.current.curLines().isEmpty())
        return;
    // The stored product list (a database's) has no rows in this program.
    m_shell.data.catalogue.clearProdList();
    const ProductionDocument doc = pavrel::currentProduction(m_shell, orderDetails());
    if (asSheet)
        productionSheetCommand(m_shell, doc);
    else
        productionReportCommand(m_shell, doc);
}

void PrintPage::periodProduction(bool asSheet)
{
    // Both lists are cleared, and the typed range is read into m_state, before the period document
    // is built from HistoryFrom and HistoryTo.
    m_shell.data.history.clearMtyReportList();
    m_shell.data.catalogue.clearProdList();
    ReadHistoryRange();
    const ProductionDocument doc =
        pavrel::periodProduction(m_shell, m_state.HistoryFrom, m_state.HistoryTo, showAllReports());
    if (asSheet)
        productionSheetCommand(m_shell, doc);
    else
        productionReportCommand(m_shell, doc);
}

void PrintPage::LinkBar_MTItems1Click()
{
    if (!m_shell.office)
        return;
    makeRequisitionSheet(*m_shell.office, m_shell.data, m_shell.lang, m_shell.locale, m_shell.clock, orderDetails());
}

// Checking one button is enough, because the exclusive group unchecks the other.
void PrintPage::showOutputChoice()
{
    (m_shell.data.cfg.ShowOnScreen ? m_printN : m_printY)->setChecked(true);
}

void PrintPage::fillAtStart()
{
    const AppData& d = m_shell.data;
    // The place and note combos are refilled with the stored texts in sorted order, and their edit
    // text is emptied so that no entry appears chosen.
    for (auto [combo, list] : {std::pair{m_place, &d.texts.mestoList()}, std::pair{m_note, &d.texts.primList()}}) {
        QStringList texts;
        for (const AListss& s : *list)
            texts << s.s;
        texts.sort();
        combo->clear();
        combo->addItems(texts);
        combo->setEditText(QString());
    }
    m_useExtra->setChecked(d.cfg.UseExtraPrintData);
    // The order date starts at today's date by the shell's clock.
    m_date->setText(FormatDateDMY(m_shell.clock.now().date()));
    UpdatePrintPageState();
}

void PrintPage::refresh()
{
    FillPrintPage(m_shell.data.current.curMty());
    UpdatePrintPageState();
    updateLinkHints();
}

void PrintPage::FillPrintPage(const AListMTy& mty)
{
    // When the requisition's stored details are not shown, the fields keep what was typed.
    if (!showsStoredDetails(mty))
        return;
    const OrderDetails shown = orderDetailsOf(mty, m_shell.clock.now().date());
    m_customer->setText(shown.customer);
    m_customer->setCursorPosition(0); // locked, so it cannot be scrolled: show the name's start
    m_customer->setEnabled(false);
    m_date->setText(shown.date);
    if (hasEventDate(mty)) // without an event date the typed time stays
        m_time->setText(shown.time);
    m_guests->setValue(shown.guests);
    m_payment->setValue(shown.payment);
    m_place->setEditText(shown.place);
    m_note->setEditText(shown.note);
    UpdatePrintPageState();
}

void PrintPage::UpdatePrintPageState()
{
    const bool extra = m_shell.data.cfg.UseExtraPrintData;
    for (QLabel* l : m_labels)
        l->setEnabled(extra);
    // Fields are editable only when extra print data is used and the requisition is new, while the
    // labels follow the setting alone; e.g. a stored requisition with the setting on shows enabled
    // labels over disabled fields.
    const bool editable = extra && m_state.MtyIsNew;
    for (QWidget* w : std::initializer_list<QWidget*>{m_customer, m_date, m_time, m_guests, m_payment, m_place, m_note})
        w->setEnabled(editable);
}

HistoryRangeFields PrintPage::historyRangeFields() const
{
    // Dates are taken with text() and times with displayText(), in the order from date, from time,
    // to date, to time.
    return {m_dateFrom->text(), m_timeFrom->displayText(), m_dateTo->text(), m_timeTo->displayText()};
}

void PrintPage::showHistoryRange(const HistoryRangeFields& range)
{
    // Only the times are written back; the date fields keep what was typed.
    m_timeFrom->setText(range.timeFrom);
    m_timeTo->setText(range.timeTo);
}

void PrintPage::ReadHistoryRange()
{
    // The fields are read, passed through the shared ReadHistoryRange with a context built on this
    // page's state, and the returned times are shown again; historyReport and periodProduction
    // then read HistoryFrom and HistoryTo from m_state.
    HistoryRangeFields f = historyRangeFields();
    ReqContext ctx{m_shell.data, m_shell.ui, m_shell.lang, m_shell.locale, m_shell.clock, m_state};
    pavrel::ReadHistoryRange(ctx, f);
    showHistoryRange(f);
}

bool PrintPage::showAllReports() const
{
    return m_showAll->isChecked();
}

void PrintPage::requisitionReport()
{
    requisitionReportCommand(m_shell, orderDetails());
}

void PrintPage::menuReport()
{
    menuReportCommand(m_shell);
}

void PrintPage::historyReport(bool dishes)
{
    // The stored report list is cleared before each history report, ahead of reading the range.
    m_shell.data.history.clearMtyReportList();
    ReadHistoryRange();
    // dishes picks the dishes report over the events report; both take the range and the show-all
    // check.
    if (dishes)
        dishesReportCommand(m_shell, m_state.HistoryFrom, m_state.HistoryTo, showAllReports());
    else
        eventsReportCommand(m_shell, m_state.HistoryFrom, m_state.HistoryTo, showAllReports());
}

} // namespace pavrel
