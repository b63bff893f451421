#pragma once
// The output page of the ribbon.

#include "app/shell.h"
#include "output/documents/decoratedmenu.h"
#include "output/documents/requisitiondoc.h"
#include "output/reports/requisitionreport.h"
#include "requisitions/history.h"
#include "requisitions/reqcontext.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace pavrel {

class LinkBar;

// "Печать": output switches, order fields, report range and document links.
class PrintPage : public QWidget
{
    Q_OBJECT
public:
    PrintPage(Shell& shell, RequisitionState& state, QWidget* parent = nullptr);
    LinkBar* menuLinks() const { return m_links; }
    // Shows ShowOnScreen on the two speed buttons.
    void showOutputChoice();
    // The page became active: the details of a numbered requisition, and the fields' state.
    void refresh();
    // At start-up: remembered places and notes, the extra-data switch, today's date.
    void fillAtStart();
    // Shows a stored requisition's details (nothing for one without number or customer).
    void FillPrintPage(const AListMTy& mty);
    void UpdatePrintPageState();
    // Reads the report range fields into HistoryFrom / HistoryTo.
    void ReadHistoryRange();
    bool showAllReports() const;
    // The band-report commands of the page's links.
    void requisitionReport();
    void menuReport();
    void historyReport(bool dishes);
    // The production sheet and purchase list of the current requisition, or of the history over
    // the report range; as a band report or a spreadsheet.
    void currentProduction(bool asSheet);
    void periodProduction(bool asSheet);
    // Hints of the document links: a link that cannot be used yet says that it is coming, the
    // others name the kind of document they make.
    void updateLinkHints();
    // A requisition document of LinkBar_MT by its item (the requisition page's pop-up items
    // come here too).
    void requisitionLinkClicked(int item);
    // The requisition as a spreadsheet.
    void LinkBar_MTItems1Click();

    // The order fields as they are shown, for the requisition documents.
    OrderDetails orderDetails() const;
    // The documents of the links (also the requisition page's menu).
    void makeRequisitionWord();
    void makeSimpleMenuWord();
    void makeSimpleMenuExcel();

private:
    // The build steps of the constructor: the three panels from left to right, then the links'
    // state and the wiring.
    QWidget* buildMenuPanel();
    QWidget* buildOrderFields(QWidget* parent);
    QWidget* buildOutputSwitches(QWidget* parent);
    QWidget* buildRequisitionPanel();
    QWidget* buildReportPanel();
    void enableDocumentLinks();
    void connectSignals();
    // The items of LinkBar_Pechat and LinkBar_MT3.
    void menuLinkClicked(int index);
    void reportLinkClicked(int index);
    HistoryRangeFields historyRangeFields() const;
    // Shows the range fields as read (times with zeros for blanks).
    void showHistoryRange(const HistoryRangeFields& range);
    // "Красочное" and "С изображениями".
    void makeDecoratedMenu(DecoratedMenuKind kind);

    Shell& m_shell;
    RequisitionState& m_state;
    LinkBar* m_links = nullptr;
    QToolButton* m_printN = nullptr;
    QToolButton* m_printY = nullptr;
    QButtonGroup* m_outputGroup = nullptr;
    QCheckBox* m_useExtra = nullptr;
    QList<QLabel*> m_labels;
    QLineEdit* m_customer = nullptr;
    QLineEdit* m_date = nullptr;
    QLineEdit* m_time = nullptr;
    QSpinBox* m_guests = nullptr;
    QDoubleSpinBox* m_payment = nullptr;
    QComboBox* m_place = nullptr;
    QComboBox* m_note = nullptr;
    QLineEdit* m_dateFrom = nullptr;
    QLineEdit* m_timeFrom = nullptr;
    QLineEdit* m_dateTo = nullptr;
    QLineEdit* m_timeTo = nullptr;
    QCheckBox* m_showAll = nullptr;
    LinkBar* m_requisitionLinks = nullptr;
    LinkBar* m_reportLinks = nullptr;
};

} // namespace pavrel
