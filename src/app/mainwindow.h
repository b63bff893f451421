#pragma once
// TAForm1, the main window: ribbon with four pages, application menu, status bar.

#include "app/shell.h"
#include "common/environment.h"
#include "data/appdata.h"
#include "lang/controltexts.h"
#include "lang/language.h"
#include "lang/standardtexts.h"
#include "requisitions/reqcontext.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTimer>

class QLabel;
class QListWidget;
class QProgressBar;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QAbstractItemView;

namespace pavrel {

class CataloguePage;
class HistoryPage;
class LimitedSplitter;
class Office;
class ReportTemplates;
class QtOutputPort;
class PrintPage;
class RequisitionPage;
class SettingsPages;
class HintSwitch;
class DataStore;
class HistoryLoader;
class MainDataPreload;
class UiPort;
class UpdateCheck;

// What the window needs from the outside world.
struct AppEnv
{
    UiPort& ui;
    const Clock& clock;
    UserLocale locale;
    QString programDir;                 // where the data files live
    QString workingDir;                 // where "yazik.txt" and the help file are looked for
    MainDataPreload* preload = nullptr; // the main data file, already being read
    DataStore* store = nullptr;         // where the data are loaded and saved; programDir's files when not given
};

enum RibbonPage { PageCatalogue = 0, PageRequisition = 1, PageHistory = 2, PagePrint = 3 };
enum AppMenuItem {
    MenuHeaderPage = 0,
    MenuPage = 1,
    MenuClosingPage = 2,
    MenuRequisitionPage = 3,
    MenuSettingsPage = 4,
    MenuApply = 5,
    MenuSave = 6,
    MenuWelcome = 7,
    MenuExit = 8,
    MenuRestore = 9, // shown above "Выход"
};

class TAForm1 : public QMainWindow, private ControlTextSink
{
    Q_OBJECT
public:
    explicit TAForm1(AppEnv env, QWidget* parent = nullptr);
    ~TAForm1() override;

    // Start-up: everything up to the first save; the program always comes up.
    void FormCreate();
    // After the window exists: "yazik.txt" once more, and the notice about a read-only folder.
    void afterCreate();

    AppData& data() { return m_data; }
    Language& language() { return m_lang; }
    const AppEnv& env() const { return m_env; }

    int activePage() const;
    void setActivePage(int page);
    bool appMenuShown() const;
    void openAppMenu(int item);
    void closeAppMenu();

    // The ribbon's quick buttons 0..4.
    void quickButton(int index);
    // Quick button 2: the help file, or the short help of our own with a notice when it cannot be opened.
    void showHelp();
    // SaveAllData with the window layout. The ribbon's save button and the menu's "Сохранить"
    // apply the open settings pages first; closing with Yes and the first start do not.
    // Announced: a written main file is confirmed in the status bar for a few seconds.
    // FirstStart: the save at the end of a first start, which leaves damaged files alone.
    enum class SaveKind { Plain, Announced, FirstStart };
    void saveAll(SaveKind kind = SaveKind::Plain);
    QTimer* savedMessageTimer() { return &m_savedTimer; }
    void LayoutStatusBar();
    void setPanelWidth(QWidget* panel, int width);
    void RefreshStatusLine();
    // Applies a splitter's limits once the user has let it go.
    void splitterReleased(LimitedSplitter* splitter);
    void ribbonDoubleClicked();
    void runApplyLanguage();

    // Settings pages: every control from its value, every value from its control.
    void ShowSettings();
    void ApplySettings();
    // Tool tips follow ShowHints.
    void ApplyHints();
    // The application menu and its pages are built when first opened (or asked for here).
    SettingsPages* settingsPages()
    {
        ensureSettingsPages();
        return m_settingsPages;
    }
    HintSwitch* hintSwitch() const { return m_hintSwitch; }

    // Controls the language texts named but this window does not have (yet).
    const QSet<QString>& unboundControls() const { return m_unbound; }

    bool layoutReady() const { return m_layoutReady; }
    // The history file is still being read (it is read after the first frame).
    bool historyPending() const;
    UpdateCheck& updateCheck() { return *m_update; }
    // Tests answer modal dialogs through this instead of exec().
    void setDialogRunner(std::function<int(QDialog&)> run) { m_shell.execDialog = std::move(run); }
    Shell& shell() { return m_shell; }
    RequisitionState& requisitionState() { return m_reqState; }
    // The office layer of the documents and its port to this window.
    Office& office() { return *m_office; }
    QtOutputPort& outputPort() { return *m_outputPort; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The reports take their template settings as applied; `before`: the settings until then.
    void followTemplateSettings(Settings& before);
    // ControlTextSink
    void setText(const ControlRef& ref, const QString& text) override;
    void setStandardTexts(StandardTexts which) override;
    void setReportDesignerLanguage(const QString& languageFile) override;

    void buildUi();
    QWidget* buildAppMenu();
    QWidget* buildWelcomePage();
    void onPageChanged(int page);
    void fitStatusPanels(int w1, int w3);
    void restoreLayout();
    void collectLayout();
    void applyTitle();
    void loadWelcomePicture();
    void ensureAppMenu();
    void ensureSettingsPages();
    void writeNewControlTexts();
    // The Russian built-in texts into the controls under `roots`, before any language pass
    // reaches them (a language without a table leaves them so).
    void writeBuiltInTexts(const QList<QWidget*>& roots);
    // A text of the quick buttons or the application menu rows, written only when they lie under
    // `roots` (any when null); false for the texts of named controls.
    bool setOwnText(const ControlRef& ref, const QString& text, const QList<QWidget*>* roots);
    void deriveReportFont();
    void runAppMenuCommand(int item);
    // The row of the application menu that shows an item, and the item a row shows.
    int appMenuRow(int item) const;
    int appMenuItemAt(int row) const;
    // "Восстановить из резервной копии": the backups, and the restore of the one chosen.
    void openBackups();
    // Everything read again from the data files, as at start, without a restart.
    void reloadData();
    // What follows reading the main data file, at start and after a restore: templates, settings
    // shown, language, history, current requisition, skin, fonts and the pages.
    void takeLoadedData(bool atStart);
    void welcomeFirstStart();
    void readYazikAndApply(bool onlyWhenNoMainFile);
    int typeListWidth() const;
    QAbstractItemView* view(const QString& name) const;
    void setTypeListWidths(int width);

    AppEnv m_env;
    AppData m_data;
    Language m_lang;
    Shell m_shell;
    // Where the data are loaded and saved: the environment's store, or the files of programDir.
    std::unique_ptr<DataStore> m_ownStore;
    DataStore* m_store = nullptr;
    StandardTextsTranslator m_standardTexts;
    QString m_reportDesignerLanguage;
    QSet<QString> m_unbound;
    // While the language texts are written: the window's objects by name, so that each of the
    // hundreds of rows does not search the whole tree. Names held twice are looked up as before.
    QHash<QString, QPointer<QObject>> m_namedControls;
    QSet<QString> m_twiceNamed;
    bool m_controlTextsWritten = false; // by the last language pass
    QObject* controlNamed(const QString& name);
    void indexNamedControls();
    void forgetNamedControls();
    bool m_layoutReady = false;
    bool m_firstFrameSeen = false;
    bool m_closing = false;

    QStackedWidget* m_stack = nullptr;
    QTabWidget* m_ribbon = nullptr;
    QToolButton* m_appButton = nullptr;
    QList<QToolButton*> m_quickButtons;
    QListWidget* m_appMenuItems = nullptr;
    QStackedWidget* m_appMenuPages = nullptr;
    QHash<int, int> m_appMenuPageOf; // menu item -> page in m_appMenuPages

    CataloguePage* m_catalogue = nullptr;
    RequisitionPage* m_requisition = nullptr;
    HistoryPage* m_history = nullptr;
    PrintPage* m_print = nullptr;
    RequisitionState m_reqState;
    QLabel* m_welcomeImage = nullptr;
    QPixmap m_welcomePicture; // the user's picture, read at start; null for the built-in one
    SettingsPages* m_settingsPages = nullptr;
    HintSwitch* m_hintSwitch = nullptr;

    QLabel* m_status1 = nullptr;
    QProgressBar* m_gauge = nullptr;
    QLabel* m_status2 = nullptr;
    QLabel* m_status3 = nullptr;

    QTimer m_timer1;
    QTimer m_timer2;
    QTimer m_savedTimer;                   // how long "Сохранено" stays in the status bar
    std::unique_ptr<UpdateCheck> m_update; // owns TimerObnovlen
    std::unique_ptr<QtOutputPort> m_outputPort;
    std::unique_ptr<Office> m_office;
    std::unique_ptr<ReportTemplates> m_reports;
    std::unique_ptr<HistoryLoader> m_historyLoader; // before m_data goes: waits for its read
};

} // namespace pavrel
