#pragma once
// Start and finish of every office document, the spreadsheet primitives and the progress
// gauge. In place of the office programs this layer drives our own engines: a document shown
// "on screen" is saved into the documents folder and opened with the desktop's handler (or in
// the built-in preview); a printed one goes to the chosen printer through the output port.

#include "output/office/outputport.h"
#include "output/sheet/workbook.h"

#include <QString>
#include <memory>
#include <optional>

namespace pavrel {

class AppData;
class Clock;
class TextSource;
class UiPort;

// Language lines used here.
namespace officetext {
inline constexpr int Attention = 15;  // "Внимание"
inline constexpr int MakingMenu = 20; // "Формирование меню"
inline constexpr int NoPrinter = 49; // "Данная ошибка вызвана тем, что у вас не установлен принтер."
inline constexpr int Ready = 656;      // "Готово"
inline constexpr int NeedExcel = 1066; // "Необходимо установить Microsoft Excel"
inline constexpr int NeedWord = 1070;  // "Необходимо установить Microsoft Word"
inline constexpr int NotSaved = 1452;  // "Не удалось сохранить документ"
inline constexpr int NotPrinted = 1453; // "Не удалось напечатать документ, он показан на экране"
inline constexpr int Document = 1454; // "Документ"
} // namespace officetext

// The folder beside the data files where documents shown on screen are kept.
inline const QString kDocumentsFolder = QStringLiteral("Документы");

struct OfficeEnv
{
    AppData& data; // settings (ShowOnScreen, PrinterName, PrintCopies, ExcelMarginBase, ReportFontName, SoundsOn),
                   // ProgramDir
    UiPort& ui;
    const TextSource& texts;
    const Clock& clock;
    OutputPort& output;
};

// What the last finish did.
struct FinishRecord
{
    bool shownOnScreen = false;
    QString savedPath;    // the file in the documents folder, when saved there
    bool preview = false; // shown in the built-in preview
    std::optional<PrintJob> printJob;
    PrintResult printResult = PrintResult::Printed;
};

class Office
{
public:
    explicit Office(OfficeEnv env);
    ~Office();

    void setOutputPort(OutputPort& output) { m_output = &output; }
    OutputPort& outputPort() const { return *m_output; }

    // Run-time flag, true at program start: the missing-printer explanation has not been shown.
    bool PrinterWarningDue = true;
    // Percent of the gauge per step; callers set 100 / N before ProgressStart.
    double ProgressStepSize = 0;

    // Succeed when the documents folder can be written; otherwise the warning notice of line
    // 1070 / 1066 and false.
    bool StartWord();
    bool StartExcel();

    // Workbooks.Add: a new empty workbook becomes the active one.
    bool NewWorkbook();
    // The active workbook and its sheet (a new workbook when none is active).
    Workbook& activeWorkbook();
    Worksheet& activeSheet() { return activeWorkbook().activeSheet(); }

    // Cells.Item(row, column) = text with the report font, the size (0 becomes 1), bold, the
    // horizontal alignment (xl::Left / xl::Center / xl::Right), wrap, centred vertically.
    // A cell that cannot be written is skipped silently.
    void ExcelCellWrite(int row, int column, const QString& text, int size, int alignment, bool bold, bool wrap);

    // Finishing: shown on screen (saved into the documents folder and opened) or printed, then
    // PlayBeep, the gauge hidden and "Готово". `title` names the saved file.
    void FinishWordDocument(const std::shared_ptr<OfficeDocument>& document, const QString& title);
    // currentRow: the caller's output row, for setRowHeights (rows 1 to it get 12.75 points).
    void FinishWorkbook(bool setRowHeights, const QString& title, int currentRow = 0);
    // A prepared band report: PlayBeep; with ShowOnScreen the built-in preview, else printed
    // once on PrinterName (the default printer when empty) without a dialog, the preview taking
    // over when printing fails; PlayBeep again. `title` names the preview and its saved files.
    void showOrPrintReport(std::shared_ptr<const OfficeDocument> report, const QString& title);

    void ProgressStart();
    void ProgressStep();
    // The gauge set directly (0..100).
    void setProgress(int percent);
    double progress() const { return m_progress; }
    void setStatusText(const QString& text);
    void PlayBeep();

    // The spreadsheet's top and bottom margin in points from ExcelMarginBase (56 -> 71, 67 -> 0);
    // never below 0.
    static int excelPageMargin(int excelMarginBase);
    static constexpr double kExcelRightMargin = 12;

    QString documentsDir() const;
    // A free file name in the documents folder: the title (made safe for a file name), the date
    // and time, and a number when that name is taken.
    QString newDocumentPath(const QString& title, const QString& suffix) const;
    const FinishRecord& lastFinish() const { return m_last; }

private:
    bool canWriteDocuments() const;
    void showOnScreen(const std::shared_ptr<OfficeDocument>& document, const QString& title);
    void printOrShow(const std::shared_ptr<OfficeDocument>& document, const PrintJob& job, const QString& title);
    void explainMissingPrinter();
    void endOutput();

    OfficeEnv m_env;
    OutputPort* m_output;
    std::shared_ptr<Workbook> m_workbook;
    double m_progress = 0;
    FinishRecord m_last;
};

} // namespace pavrel
