#include "output/documents/officesession.h"

#include "common/textsource.h"
#include "output/office/office.h"

namespace pavrel {

void startOfficeProgress(Office& office, const TextSource& texts, int steps)
{
    office.ProgressStepSize = 100.0 / std::max(1, steps);
    office.setStatusText(texts.UiText(officetext::MakingMenu));
    office.ProgressStart();
}

void OfficeWordSession::progressStart(int steps)
{
    startOfficeProgress(office_, texts_, steps);
}

void OfficeWordSession::progressStep()
{
    office_.ProgressStep();
}

bool OfficeWordSession::startWord()
{
    return office_.StartWord();
}

void OfficeWordSession::finishWordDocument(std::shared_ptr<WordDocument> document, const QString& title)
{
    office_.FinishWordDocument(std::move(document), title);
}

void OfficeSheetSession::progressStart(int steps)
{
    startOfficeProgress(office_, texts_, steps);
}

void OfficeSheetSession::progressStep()
{
    office_.ProgressStep();
}

void OfficeSheetSession::progressSet(int percent)
{
    office_.setProgress(percent);
}

bool OfficeSheetSession::startExcel()
{
    return office_.StartExcel();
}

void OfficeSheetSession::finishWorkbook(const QString& title, int currentRow)
{
    // No document of this program asks for the row heights.
    office_.FinishWorkbook(false, title, currentRow);
}

} // namespace pavrel
