/*
 * Passes the window's document sessions through to the office layer: each progress, start and
 * finish call of a Word or sheet session goes to the shared Office object, and both kinds start
 * the gauge through startOfficeProgress.
 */
#include "output/documents/officesession.h"

#include "common/textsource.h"
#include "output/office/office.h"

namespace pavrel {

void startOfficeProgress(Office& office, const TextSource& texts, int steps)
{
    // A step count below 1 counts as 1, so the division is never by zero; two steps give 50 per
    // step.
    office.ProgressStepSize = 100.0 / std::max(1, steps);
    office.setStatusText(texts.UiText(officetext::MakingMenu));
    office.ProgressStart();
}

void OfficeWordSession::progressStart(int steps)
{
    startOfficeProgress(m_office, m_texts, steps);
}

void OfficeWordSession::progressStep()
{
    m_office.ProgressStep();
}

bool OfficeWordSession::startWord()
{
    return m_office.StartWord();
}

void OfficeWordSession::finishWordDocument(std::shared_ptr<WordDocument> document, const QString& title)
{
    m_office.FinishWordDocument(std::move(document), title);
}

void OfficeSheetSession::progressStart(int steps)
{
    startOfficeProgress(m_office, m_texts, steps);
}

void OfficeSheetSession::progressStep()
{
    m_office.ProgressStep();
}

void OfficeSheetSession::progressSet(int percent)
{
    m_office.setProgress(percent);
}

bool OfficeSheetSession::startExcel()
{
    return m_office.StartExcel();
}

void OfficeSheetSession::finishWorkbook(const QString& title, int currentRow)
{
    // No document of this program asks for the row heights.
    m_office.FinishWorkbook(false, title, currentRow);
}

} // namespace pavrel
