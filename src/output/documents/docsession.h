#pragma once
// What a document command needs from whoever runs it: the progress gauge, starting the word
// processor and finishing the document (shown, printed or saved). The window and the
// command-line tool each provide one.

#include "output/word/worddocument.h"

#include <QString>
#include <memory>

namespace pavrel {

class DocumentProgress
{
public:
    virtual ~DocumentProgress() = default;
    // ProgressStepSize = 100 / steps, "Формирование меню" in the first status panel, gauge at 0.
    virtual void progressStart(int steps) { Q_UNUSED(steps); }
    virtual void progressStep() {}
    // The gauge set directly.
    virtual void progressSet(int percent) { Q_UNUSED(percent); }
};

class WordSession : public DocumentProgress
{
public:
    // False when no document can be made (the session has said why).
    virtual bool startWord() = 0;
    // The finished document; `title` names it (file names, window titles).
    virtual void finishWordDocument(std::shared_ptr<WordDocument> document, const QString& title) = 0;
};

class Office;

class SheetSession : public DocumentProgress
{
public:
    // False when no workbook can be made (the session has said why).
    virtual bool startExcel() = 0;
    // The office layer whose active workbook the document is written into (NewWorkbook,
    // ExcelCellWrite, ActiveSheet).
    virtual Office& office() = 0;
    // The active workbook finished; `currentRow` is the document's last output row.
    virtual void finishWorkbook(const QString& title, int currentRow) = 0;
};

enum class NotProduced {
    None,
    EmptyRequisition, // no dish lines
    NothingMarked,    // no marked type (or dish) in the catalogue
    NotStarted,       // the session refused to start
    TooFewTypes,      // a menu that needs more dish types than the catalogue holds
    TooFewColumns,    // the menu settings leave fewer than two columns
};

struct DocumentOutcome
{
    NotProduced notProduced = NotProduced::None;
    int steps = 0; // progress steps planned
    QString title;
    bool produced() const { return notProduced == NotProduced::None; }
};

} // namespace pavrel
