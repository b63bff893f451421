#pragma once
// The document sessions of the window: start, progress and finish through the office layer.

#include "output/documents/docsession.h"

namespace pavrel {

class TextSource;

class OfficeWordSession final : public WordSession
{
public:
    OfficeWordSession(Office& office, const TextSource& texts) : m_office(office), m_texts(texts) {}
    void progressStart(int steps) override;
    void progressStep() override;
    bool startWord() override;
    void finishWordDocument(std::shared_ptr<WordDocument> document, const QString& title) override;

private:
    Office& m_office;
    const TextSource& m_texts;
};

class OfficeSheetSession final : public SheetSession
{
public:
    OfficeSheetSession(Office& office, const TextSource& texts) : m_office(office), m_texts(texts) {}
    void progressStart(int steps) override;
    void progressStep() override;
    void progressSet(int percent) override;
    bool startExcel() override;
    Office& office() override { return m_office; }
    void finishWorkbook(const QString& title, int currentRow) override;

private:
    Office& m_office;
    const TextSource& m_texts;
};

// ProgressStepSize = 100 / steps, line 20 in the first status panel, ProgressStart.
void startOfficeProgress(Office& office, const TextSource& texts, int steps);

} // namespace pavrel
