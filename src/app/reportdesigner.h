#pragma once
// The report designer: the pages of a template with their bands and objects. Objects are
// selected, moved and resized with the mouse or the arrow keys (Shift resizes) and edited in a
// property panel; objects are added and deleted, bands changed in height and visibility; every
// change can be undone. The template is saved to a file through the template writer. The
// report's datasets, and the data bands that use them, are never changed here.

#include "app/shell.h"
#include "output/report/reporttemplate.h"

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabBar;
class QToolButton;
class QUndoStack;

namespace pavrel {

// Language lines of the designer.
namespace designertext {
inline constexpr int FontKind = 177;     // "Вид шрифта"
inline constexpr int Left = 178;         // "Слева"
inline constexpr int Centre = 179;       // "По центру"
inline constexpr int Right = 180;        // "Справа"
inline constexpr int Delete = 205;       // "Удалить"
inline constexpr int Save = 596;         // "Сохранить"
inline constexpr int Picture = 607;      // "Изображение"
inline constexpr int Height = 612;       // "Высота"
inline constexpr int Width = 613;        // "Ширина"
inline constexpr int WordWrap = 617;     // "с переносом"
inline constexpr int AlignTop = 1302;    // "По верхнему краю"
inline constexpr int AlignBottom = 1303; // "По нижнему краю"
inline constexpr int Close = 1310;       // "Закрыть"
inline constexpr int Text = 1361;        // "Текст"
inline constexpr int Alignment = 1362;   // "Выравнивание"
inline constexpr int Frame = 1363;       // "Рамка"
inline constexpr int Line = 1364;        // "Линия"
inline constexpr int Top = 1365;         // "Сверху"
inline constexpr int Undo = 1366;        // "Отменить"
inline constexpr int Redo = 1367;        // "Повторить"
inline constexpr int Printed = 1368;     // "Печатать"
inline constexpr int Justify = 1369;     // "По ширине"
inline constexpr int Saved = 1340;       // "Сохранено"
inline constexpr int FontColour = 1343;  // "Цвет шрифта"
inline constexpr int SaveChanges = 1379; // "Сохранить изменения шаблона?"
inline constexpr int NotWritten = 1400;  // "Не удалось записать файл"
} // namespace designertext

class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    // `savePath`: the file a save writes; empty: the first save asks for one.
    ReportDesigner(Shell& shell, report::ReportTemplate tmpl, QString savePath, const QString& title,
                   QWidget* parent = nullptr);
    ~ReportDesigner() override;

    // A template to start from when there is none: one A4 page with a title band and a page footer.
    static report::ReportTemplate emptyTemplate(const QString& name);

    const report::ReportTemplate& reportTemplate() const { return m_state.tmpl; }
    QString savePath() const { return m_savePath; }
    // The file the save dialog proposes when there is no save path yet.
    void setProposedFile(const QString& path) { m_proposed = path; }
    // The file this run saved to last; empty when nothing was saved.
    QString savedPath() const { return m_savedPath; }
    bool isModified() const;
    QUndoStack* undoStack() const { return m_undo; }

    int currentPage() const { return m_state.page; }
    // The selection on the current page: a band (index into the page's bands) and one of its
    // objects, or -1.
    int selectedBand() const { return m_state.band; }
    int selectedObject() const { return m_state.object; }
    const report::ReportObject* selectedObjectModel() const;
    // Where an object or a band's body is drawn on the canvas; empty when not on the current page.
    QRect objectRect(const QString& name) const;
    QRect bandRect(const QString& name) const;
    QWidget* canvas() const;

    bool save();
    void addObject(report::ObjectKind kind);
    void deleteSelected();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Canvas;
    class Change;
    friend class Canvas;
    friend class Change;

    struct State
    {
        report::ReportTemplate tmpl;
        int page = 0;
        int band = -1;
        int object = -1;
    };

    report::ReportPage* page(State& s) const;
    report::ReportBand* band(State& s) const;
    report::ReportObject* object(State& s) const;
    // Runs an edit on a copy of the state and records it for undo when it changed anything.
    // Edits with the same merge key in a row become one step (typing, arrow presses).
    void edit(const std::function<void(State&)>& change, const QString& mergeKey = {});
    void record(State before, const QString& mergeKey = {});
    void apply(const State& state);
    void select(int band, int object);
    void showPage(int page);
    void newMergeRun() { ++m_mergeRun; }
    QString mergeKey(const char* field) const;

    QHBoxLayout* buildToolBar();
    void addShortcuts();
    void buildPanel(QWidget* panel);
    QWidget* buildObjectBox(QWidget* panel);
    void buildAlignment();
    QWidget* buildBandBox(QWidget* panel);
    void connectObjectBox();
    void connectBandBox();
    // A panel field's edit of the selected object or band; none while the panel is refreshed.
    void editObject(const char* field, std::function<void(report::ReportObject&)> change);
    void editBand(const char* field, std::function<void(report::ReportBand&)> change);
    void refreshPanel();
    void refreshActions();
    void chooseFont();
    void chooseFontColour();
    bool maybeSave();

    Shell& m_shell;
    State m_state;
    QString m_savePath;
    QString m_proposed;
    QString m_savedPath;
    QString m_title;
    QUndoStack* m_undo;
    int m_mergeRun = 0;
    bool m_refreshing = false;

    Canvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    QTabBar* m_pages = nullptr;
    QLabel* m_status = nullptr;
    QToolButton* m_undoButton = nullptr;
    QToolButton* m_redoButton = nullptr;
    QToolButton* m_deleteButton = nullptr;

    QLabel* m_name = nullptr;
    QWidget* m_objectBox = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_top = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QDoubleSpinBox* m_height = nullptr;
    QPushButton* m_font = nullptr;
    QPushButton* m_fontColour = nullptr;
    QComboBox* m_hAlign = nullptr;
    QComboBox* m_vAlign = nullptr;
    QCheckBox* m_wordWrap = nullptr;
    QCheckBox* m_frame = nullptr;
    QDoubleSpinBox* m_frameWidth = nullptr;
    QCheckBox* m_objectPrinted = nullptr;
    QWidget* m_bandBox = nullptr;
    QLabel* m_dataSet = nullptr;
    QDoubleSpinBox* m_bandHeight = nullptr;
    QCheckBox* m_bandPrinted = nullptr;
};

} // namespace pavrel
