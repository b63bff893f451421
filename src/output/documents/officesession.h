#pragma once
// The document sessions of the window: start, progress and finish through the office layer.

#include "output/documents/docsession.h"

namespace pavrel {

class TextSource;

class OfficeWordSession final : public WordSession
{
public:
    OfficeWordSession(Office& office, const TextSource& texts) : office_(office), texts_(texts) {}
    void progressStart(int steps) override;
    void progressStep() override;
    bool startWord() override;
    void finishWordDocument(std::shared_ptr<WordDocument> document, const QString& title) override;

private:
    Office& office_;
    const TextSource& texts_;
};

class OfficeSheetSession final : public SheetSession
{
public:
    OfficeSheetSession(Office& office, const TextSource& texts) : office_(office), texts_(texts) {}
    void progressStart(int steps) override;
    void progressStep() override;
    void progressSet(int percent) override;
    bool startExcel() override;
    Office& office() override { return office_; }
    void finishWorkbook(const QString& title, int currentRow) override;

private:
    Office& office_;
    const TextSource& texts_;
};

// ProgressStepSize = 100 / steps, line 20 in the first status panel, ProgressStart.
void startOfficeProgress(Office& office, const TextSource& texts, int steps);

} // namespace pavrel
