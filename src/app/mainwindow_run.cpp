// Start-up, navigation, layout and closing of the main window.

#include "app/appconfig.h"
#include "app/apptexts.h"
#include "app/cataloguepage.h"
#include "app/helpwindow.h"
#include "app/historypage.h"
#include "app/listhelpers.h"
#include "app/mainwindow.h"
#include "app/orderdialog.h"
#include "app/printpage.h"
#include "app/requisitionpage.h"
#include "app/settingspages.h"
#include "app/skins.h"
#include "app/widgets.h"
#include "common/format.h"
#include "common/messages.h"
#include "common/regularfile.h"
#include "common/uiport.h"
#include "data/datafile.h"
#include "data/datastore.h"
#include "data/datatexts.h"
#include "data/historyloader.h"
#include "data/maindata.h"
#include "data/reqfiles.h"
#include "data/savealldata.h"
#include "lang/langfile.h"
#include "lang/uilines.h"
#include "output/reports/reporttemplates.h"
#include "requisitions/builder.h"
#include "requisitions/history.h"
#include "requisitions/samplefolder.h"
#include "settings/settingsform.h"
#include "update/updatecheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>
#include <exception>
#include <functional>

namespace pavrel {

namespace {

// A start-up step that fails is skipped; the program always comes up.
template <class F>
void guarded(F&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        qWarning("start-up step skipped: %s", e.what());
    } catch (...) {
        qWarning("start-up step skipped");
    }
}

void setColumnWidths(QAbstractItemView* view, const QList<qint32>& widths)
{
    QHeaderView* header = view ? columnHeader(view) : nullptr;
    if (!header)
        return;
    for (int i = 0; i < widths.size() && i < header->count(); ++i)
        if (widths.at(i) > 0)
            header->resizeSection(i, widths.at(i));
}

QList<qint32> columnWidths(QAbstractItemView* view, int count, const QList<qint32>& fallback)
{
    QHeaderView* header = view ? columnHeader(view) : nullptr;
    QList<qint32> out;
    for (int i = 0; i < count; ++i)
        out.append(header && i < header->count() ? header->sectionSize(i) : fallback.value(i));
    return out;
}

} // namespace

void TAForm1::FormCreate()
{
    AppData& d = m_data;
    // Defaults and empty lists come with AppData; the current requisition starts now.
    d.current.startNew(toDateTimeReal(m_env.clock.now()));

    d.setProgramDir(m_env.programDir);
    guarded([&] { QDir().mkpath(d.FotoDir); });
    guarded([&] { removeSaveLeftovers(d.ProgramDir); });

    guarded([&] { readYazikAndApply(true); });
    // The texts for what the load may have to say; the window's own follow with the loaded settings.
    guarded([&] {
        m_lang.ApplyLanguage(d.cfg.LangIndex, d.cfg.LangFile, d.ProgramDir, m_env.ui, *this,
                             Language::ControlTexts::Later);
    });

    // A load that fails on the way counts as a damaged file, whatever the result variable holds
    // after the throw: the first-start save must not write over it.
    MainLoadResult loaded;
    bool mainLoadReturned = false;
    guarded([&] {
        loaded = LoadMainData(d, *m_store, m_env.ui, m_lang, m_env.preload);
        mainLoadReturned = true;
        if (loaded.ribbonPage)
            m_ribbon->setCurrentIndex(*loaded.ribbonPage);
    });
    if (!mainLoadReturned) {
        loaded = MainLoadResult{};
        loaded.outcome = LoadOutcome::Damaged;
        markDamagedAtStart(d, kMainDataFile);
        ShowNotice(m_env.ui, m_lang, m_lang.UiText(datatext::CannotOpenDataFile), true);
    }
    if (mainLoadReturned && loaded.noFile)
        guarded([&] { welcomeFirstStart(); });
    takeLoadedData(true);
    m_layoutReady = true;
    LayoutStatusBar();
    applyTitle();
    if (d.cfg.ShowWelcomePage)
        openAppMenu(MenuWelcome);
    guarded([&] { loadWelcomePicture(); });
    m_update->arm(d.cfg.CheckUpdates, m_env.clock);
    RefreshStatusLine();
    onPageChanged(activePage());

    if (loaded.mayWriteOnFirstStart())
        saveAll(SaveKind::FirstStart);

    m_timer1.start();
    m_timer2.start();
}

void TAForm1::welcomeFirstStart()
{
    Settings& cfg = m_data.cfg;
    const Language& t = m_lang;
    FirstStartForm form;
    QString welcome = t.UiText(apptext::WelcomeTo).trimmed();
    if (welcome.endsWith(QLatin1Char(':'))) // some tables end the line with a colon
        welcome.chop(1);
    form.caption = welcome + QLatin1Char(' ') + QString::fromLatin1(appconfig::kTitle);
    form.intro = t.UiText(apptext::WelcomeIntro);
    form.estLabel = t.UiText(apptext::EstablishmentName).trimmed();
    form.companyLabel = t.UiText(apptext::CompanyName).trimmed();
    form.signaturesLabel = t.UiText(apptext::Signatures).trimmed();
    form.postLabel = t.UiText(apptext::Post).trimmed();
    form.nameLabel = t.UiText(apptext::FullName).trimmed();
    form.emptyCatalogue = t.UiText(apptext::EmptyCatalogue);
    form.sampleCatalogue = t.UiText(apptext::SampleCatalogue);
    form.start = t.UiText(apptext::StartWork);
    form.cancel = t.UiText(apptext::Cancel).trimmed();
    // The fields start empty: the built-in sample names would otherwise end up on every document.
    // The built-in posts are Russian words: proposed only in Russian.
    if (cfg.LangIndex == 0)
        form.posts = {cfg.SignPost1, cfg.SignPost2, cfg.SignPost3};
    else
        form.posts = {QString(), QString(), QString()};
    form.names = {QString(), QString(), QString()};
    form.composedByLabel = t.UiText(apptext::ComposedBy).trimmed();
    const std::optional<FirstStartForm> answer = m_env.ui.askFirstStart(form);
    if (!answer)
        return; // closed: the defaults and the first-start catalogue stay
    // As the settings page takes these fields.
    cfg.EstName = CleanText(answer->estName);
    cfg.EstCompany = CleanText(answer->company);
    QString* posts[3] = {&cfg.SignPost1, &cfg.SignPost2, &cfg.SignPost3};
    QString* names[3] = {&cfg.SignName1, &cfg.SignName2, &cfg.SignName3};
    for (int i = 0; i < 3; ++i) {
        *posts[i] = CleanText(answer->posts.value(i));
        *names[i] = CleanText(answer->names.value(i));
    }
    cfg.ComposedByName = answer->composedBy.trimmed();
    if (answer->sample) {
        m_data.catalogue.replace(sampleCatalogue(), sampleUnits());
    }
}

void TAForm1::takeLoadedData(bool atStart)
{
    AppData& d = m_data;
    // Template files named in the settings; one that cannot be read leaves the built-in one.
    guarded([&] {
        if (!atStart)
            *m_reports = ReportTemplates(); // a template file no longer named gives way to the built-in one
        m_reports->loadAtStart(d.cfg, d.ProgramDir);
    });
    guarded([&] {
        ApplyHints();
        ShowSettings();
        deriveReportFont();
    });
    guarded([&] { runApplyLanguage(); });
    // At start a stored history is read after the first frame; its page shows that it is loading.
    guarded([&] {
        if (d.cfg.isServerMode() || !d.cfg.SaveMty)
            return;
        if (!atStart)
            LoadHistory(d, *m_store);
        else if (m_historyLoader->defer())
            m_history->setLoading(true);
    });
    guarded([&] {
        if (d.cfg.SaveMty)
            m_store->loadCurrent(d);
    });
    guarded([&] {
        // A loaded requisition is not new; its rows are shown without marking a change.
        ReqContext rc{d, m_env.ui, m_lang, m_env.locale, m_env.clock, m_reqState};
        m_reqState.MtyIsNew = d.current.curMty().ID == 0;
        RebuildLineRows(rc, false);
        m_print->fillAtStart();
    });

    m_print->showOutputChoice();
    startUpMenuDates(d.cfg, m_env.clock.now().date());

    guarded([&] {
        if (!applySkin(d.cfg.SkinIndex))
            applySkin(6);
    });
    if (atStart)
        restoreLayout();
    guarded([&] { ApplyListFonts(this, d.cfg); });
    // At start the page shown first is filled when it is shown, the others when first chosen.
    if (atStart)
        return;
    guarded([&] {
        m_catalogue->refresh();
        m_requisition->refresh();
        m_history->refresh(false);
    });
}

void TAForm1::afterCreate()
{
    guarded([&] { readYazikAndApply(false); });
    // The data live next to the program when that folder can be written; otherwise say so.
    if (!QFileInfo(m_data.ProgramDir).isWritable())
        ShowNotice(m_env.ui, m_lang, m_lang.UiText(apptext::NeedAdminRights), true);
}

void TAForm1::readYazikAndApply(bool onlyWhenNoMainFile)
{
    if (onlyWhenNoMainFile && QFileInfo::exists(m_data.dataPath(kMainDataFile)))
        return;
    const std::optional<int> index = readYazik(QDir(m_env.workingDir).filePath(QStringLiteral("yazik.txt")));
    if (!index)
        return;
    m_data.cfg.LangIndex = static_cast<quint8>(*index);
    if (!onlyWhenNoMainFile)
        runApplyLanguage();
}

void TAForm1::indexNamedControls()
{
    const QList<QObject*> all = findChildren<QObject*>();
    m_namedControls.reserve(all.size());
    for (QObject* object : all) {
        const QString name = object->objectName();
        if (name.isEmpty())
            continue;
        if (m_namedControls.contains(name))
            m_twiceNamed.insert(name);
        else
            m_namedControls.insert(name, object);
    }
}

void TAForm1::forgetNamedControls()
{
    m_namedControls.clear();
    m_twiceNamed.clear();
}

void TAForm1::runApplyLanguage()
{
    m_unbound.clear();
    m_controlTextsWritten = false;
    {
        indexNamedControls();
        const auto forget = qScopeGuard([this] { forgetNamedControls(); });
        m_lang.ApplyLanguage(m_data.cfg.LangIndex, m_data.cfg.LangFile, m_data.ProgramDir, m_env.ui, *this);
    }
    m_status3->setText(m_lang.UiText(apptext::InfoAddress) + QStringLiteral(": ") +
                       QString::fromLatin1(kMakerWebAddress));
    m_print->updateLinkHints();
    if (auto* wordRequisition = m_requisition->findChild<QAction*>(QStringLiteral("MT_excel")))
        wordRequisition->setToolTip(m_lang.UiText(lines::HintDocx));
    m_status2->setText(statusTodayText(m_lang, m_env.locale, m_env.clock.now()));
    if (m_layoutReady) {
        RefreshStatusLine(); // the today line in the new language at once
        onPageChanged(activePage());
    }
}

void TAForm1::applyTitle()
{
    const QString title = QString::fromLatin1(appconfig::kTitle) + QStringLiteral(" - ") + m_data.cfg.EstName;
    QApplication::setApplicationDisplayName(QString());
    setWindowTitle(QLatin1Char(' ') + title);
}

void TAForm1::loadWelcomePicture()
{
    QString& file = m_data.cfg.WelcomePhotoFile;
    if (file.isEmpty())
        return;
    // Only a regular file: a pipe named by the setting would hold start-up for ever.
    const std::unique_ptr<QFile> device = openRegularFile(file);
    QImage image;
    if (device) {
        QImageReader reader(device.get());
        image = reader.read();
    }
    if (image.isNull()) {
        file.clear();
        return;
    }
    m_welcomePicture =
        QPixmap::fromImage(image.height() > 400 ? image.scaledToHeight(400, Qt::SmoothTransformation) : image);
    if (m_welcomeImage)
        m_welcomeImage->setPixmap(m_welcomePicture);
}

void TAForm1::restoreLayout()
{
    const Settings& s = m_data.cfg;
    move(s.WindowLeft, s.WindowTop);
    if (s.WindowWidth > 100 && s.WindowHeight > 100)
        resize(s.WindowWidth, s.WindowHeight);
    setTypeListWidths(s.Width_CheckListBox_B);
    m_requisition->typeSplitter()->setSizes({s.Width_CheckListBox_MT, qMax(100, width() - s.Width_CheckListBox_MT)});
    m_requisition->panelSplitter()->setSizes(
        {s.Width_Panel_MT1, qMax(100, width() - s.Width_CheckListBox_MT - s.Width_Panel_MT1)});
    setColumnWidths(view(QStringLiteral("ListView_B")), s.ColWidths_B);
    setColumnWidths(view(QStringLiteral("ListView_MT")), s.ColWidths_MT);
    setColumnWidths(view(QStringLiteral("ListView_MT2")), s.ColWidths_MT2);
    setColumnWidths(view(QStringLiteral("ListView_MT3")), s.ColWidths_MT3);
}

void TAForm1::collectLayout()
{
    Settings& s = m_data.cfg;
    s.WindowLeft = x();
    s.WindowTop = y();
    s.WindowHeight = height();
    s.WindowWidth = width();
    s.Width_CheckListBox_B = m_catalogue->splitter()->sizes().value(0);
    s.Width_CheckListBox_MT = m_requisition->typeSplitter()->sizes().value(0);
    s.Width_Panel_MT1 = m_requisition->panelSplitter()->sizes().value(0);
    s.RibbonPageIndex = static_cast<quint8>(activePage());
    s.ColWidths_B = columnWidths(view(QStringLiteral("ListView_B")), 5, s.ColWidths_B);
    s.ColWidths_MT = columnWidths(view(QStringLiteral("ListView_MT")), 4, s.ColWidths_MT);
    s.ColWidths_MT2 = columnWidths(view(QStringLiteral("ListView_MT2")), 5, s.ColWidths_MT2);
    s.ColWidths_MT3 = columnWidths(view(QStringLiteral("ListView_MT3")), 10, s.ColWidths_MT3);
}

int TAForm1::activePage() const
{
    return m_ribbon->currentIndex();
}

void TAForm1::setActivePage(int page)
{
    if (page >= 0 && page < m_ribbon->count())
        m_ribbon->setCurrentIndex(page);
}

bool TAForm1::appMenuShown() const
{
    return m_stack->currentIndex() == 1;
}

void TAForm1::ensureAppMenu()
{
    if (m_appMenuItems)
        return;
    // Built when first opened: most starts never open the menu, and its settings pages cost
    // more to build than anything else in the window.
    QWidget* menu = buildAppMenu();
    m_stack->addWidget(menu);
    writeBuiltInTexts({menu});
    writeNewControlTexts();
}

void TAForm1::ensureSettingsPages()
{
    ensureAppMenu();
    if (m_settingsPages)
        return;
    m_settingsPages = new SettingsPages(m_shell, this);
    QList<QWidget*> pages;
    for (int i = MenuHeaderPage; i <= MenuSettingsPage; ++i) {
        pages.append(m_settingsPages->page(i));
        m_appMenuPageOf.insert(i, m_appMenuPages->addWidget(pages.last()));
    }
    writeBuiltInTexts(pages);
    ShowSettings();
    writeNewControlTexts();
    ApplyListFonts(this, m_data.cfg);
}

void TAForm1::writeNewControlTexts()
{
    // From the table in use, when the last language pass wrote the window's texts (a language
    // without a table, or one in error, leaves the built-in texts).
    if (!m_controlTextsWritten || m_lang.LangError() != 0)
        return;
    m_unbound.clear();
    indexNamedControls();
    const auto forget = qScopeGuard([this] { forgetNamedControls(); });
    ApplyControlTexts(m_lang, m_env.ui, *this);
}

void TAForm1::openAppMenu(int item)
{
    if (item >= MenuHeaderPage && item <= MenuSettingsPage)
        ensureSettingsPages();
    else
        ensureAppMenu();
    if (!appMenuShown())
        ShowSettings(); // unapplied edits of an earlier visit are dropped
    if (const auto it = m_appMenuPageOf.constFind(item); it != m_appMenuPageOf.constEnd())
        m_appMenuPages->setCurrentIndex(*it);
    m_appMenuItems->setCurrentRow(appMenuRow(item));
    m_stack->setCurrentIndex(1);
}

void TAForm1::closeAppMenu()
{
    m_stack->setCurrentIndex(0);
    m_ribbon->setFocus();
}

void TAForm1::quickButton(int index)
{
    switch (index) {
    case 0:
        if (appMenuShown())
            ApplySettings(); // the open pages' values are saved with the rest
        saveAll(SaveKind::Announced);
        return;
    case 1:
        openAppMenu(MenuWelcome);
        break;
    case 2:
        showHelp();
        break;
    case 3:
        m_env.ui.openExternal(QString::fromLatin1(appconfig::kMakerWebSite) +
                              QString::fromLatin1(appconfig::kProductPagePath));
        break;
    case 4:
        m_env.ui.openExternal(QStringLiteral("mailto:") + QString::fromLatin1(appconfig::kMakerMail));
        break;
    default:
        return;
    }
    PlayBeep(m_env.ui, m_data.cfg.SoundsOn);
}

void TAForm1::showHelp()
{
    const QString name = QString::fromLatin1(appconfig::kHelpFile);
    const QString file = QDir(m_env.workingDir).filePath(name);
    const bool present = QFileInfo(file).isFile();
    if (present && m_env.ui.openExternal(file))
        return;
    // Without the help file, or without a program that opens it, the short help of our own.
    const QString why = m_lang.UiText(present ? lines::HelpFileUnopened : lines::HelpFileMissing);
    ShowNotice(m_env.ui, m_lang,
               why + QLatin1Char(' ') + name + QLatin1Char('\r') + QString(15, QLatin1Char(' ')) +
                   m_lang.UiText(lines::HelpShownInstead),
               false);
    HelpWindow help(m_lang, this);
    m_shell.execDialog(help);
}

void TAForm1::saveAll(SaveKind kind)
{
    // The stored requisitions must be in memory before anything writes the history.
    m_historyLoader->ensureLoaded();
    collectLayout();
    SaveContext ctx;
    ctx.firstStart = kind == SaveKind::FirstStart;
    ctx.requisitionPageActive = activePage() == PageRequisition;
    ctx.appMenuShown = appMenuShown();
    ctx.clock = &m_env.clock;
    ctx.store = m_store;
    ctx.StoreInHistory = [this](AppData& data, const SaveCurrentStep& saveCurrent) {
        ReqContext rc{data, m_env.ui, m_lang, m_env.locale, m_env.clock, m_reqState};
        StoreInHistory(
            rc, [this] { return ShowOrderDetails(m_shell, m_reqState, this); }, saveCurrent);
    };
    const SaveOutcome out = SaveAllData(m_data, m_env.ui, m_lang, ctx);
    if (kind == SaveKind::Announced && out.mainWritten) {
        statusBar()->showMessage(QLatin1Char(' ') + m_lang.UiText(apptext::Saved));
        m_savedTimer.start();
    }
    if (out.historyStepRan) {
        m_print->FillPrintPage(m_data.current.curMty());
        setActivePage(PageHistory);
        m_history->refresh();
    }
}

void TAForm1::onPageChanged(int page)
{
    const DerivedTexts& t = m_lang.derived();
    switch (page) {
    case PageCatalogue: {
        m_catalogue->refresh(); // the builder may have sorted or ticked the dishes meanwhile
        const int row = m_catalogue->typeList()->list()->currentRow();
        m_status1->setText(counterText(t, CounterType, row + 1, int(m_data.catalogue.tipList().size())));
        break;
    }
    case PageRequisition:
        m_requisition->refresh();
        break;
    case PageHistory:
        m_history->refresh();
        break;
    case PagePrint:
        m_status1->setText(m_lang.UiText(apptext::ChooseMenu));
        m_print->refresh();
        break;
    default:
        break;
    }
    LayoutStatusBar();
}

QAbstractItemView* TAForm1::view(const QString& name) const
{
    return findChild<QAbstractItemView*>(name);
}

int TAForm1::typeListWidth() const
{
    return m_catalogue->splitter()->sizes().value(0);
}

void TAForm1::setTypeListWidths(int width)
{
    LimitedSplitter* split = m_catalogue->splitter();
    const int total = qMax(width + 200, split->width());
    split->setSizes({width, total - width});
    m_data.cfg.Width_CheckListBox_B = width;
}

// The panels follow the page's widths but must never hold the window wider than it is.
void TAForm1::setPanelWidth(QWidget* panel, int width)
{
    const int room = qMax(0, this->width() / 2 - 20);
    panel->setFixedWidth(qBound(0, width, room));
}

void TAForm1::LayoutStatusBar()
{
    if (!m_layoutReady)
        return;
    int w1 = m_status1->width();
    int w3 = m_status3->width();
    switch (activePage()) {
    case PageCatalogue:
        w1 = typeListWidth() + 6;
        w3 = (m_catalogue->kartList()->width() + m_catalogue->fotoPanel()->width()) / 2;
        break;
    case PageRequisition: {
        LimitedSplitter* split = m_requisition->typeSplitter();
        const QList<int> sizes = split->sizes();
        const int w = typeListWidth();
        split->setSizes({w, qMax(100, sizes.value(0) + sizes.value(1) - w)});
        w1 = w + 6;
        w3 = m_requisition->panelSplitter()->sizes().value(0) + 6;
        break;
    }
    case PagePrint: {
        const int pageWidth = m_ribbon->currentWidget()->width();
        const int links = m_print->menuLinks()->width();
        w1 = links + 3;
        w3 = qMax(0, (pageWidth - links) / 2);
        setPanelWidth(m_gauge, w3);
        break;
    }
    default:
        break;
    }
    fitStatusPanels(w1, w3);
}

// The page's widths for the side panels, but every panel keeps room for its whole text: the
// side panels give up what they have beyond their text before the today line is cut.
void TAForm1::fitStatusPanels(int w1, int w3)
{
    const auto textWidth = [](const QLabel* panel) {
        const QMargins m = panel->contentsMargins();
        return panel->fontMetrics().horizontalAdvance(panel->text()) + m.left() + m.right() + 2 * panel->margin() + 8;
    };
    const int need1 = textWidth(m_status1);
    const int need2 = textWidth(m_status2);
    const int need3 = textWidth(m_status3);
    const int room = qMax(0, width() / 2 - 20);
    w1 = qBound(qMin(need1, room), w1, qMax(room, need1));
    w3 = qBound(qMin(need3, room), w3, qMax(room, need3));
    // What the bar's own margins, spacing and size grip take, measured from the panels' places.
    if (QLayout* bar = statusBar()->layout())
        bar->activate();
    const int chrome = statusBar()->width() - (m_status1->width() + m_status2->width() + m_status3->width() +
                                               (m_gauge->isVisible() ? m_gauge->width() : 0));
    int excess =
        w1 + need2 + w3 + (m_gauge->isVisible() ? m_gauge->width() : 0) + qMax(0, chrome) - statusBar()->width();
    if (excess > 0) {
        const int give = qMin(excess, qMax(0, w3 - need3));
        w3 -= give;
        excess -= give;
    }
    if (excess > 0)
        w1 -= qMin(excess, qMax(0, w1 - need1));
    m_status1->setFixedWidth(qMax(0, w1));
    m_status3->setFixedWidth(qMax(0, w3));
}

void TAForm1::splitterReleased(LimitedSplitter* splitter)
{
    QList<int> sizes = splitter->sizes();
    if (sizes.size() < 2)
        return;
    const int total = sizes.at(0) + sizes.at(1);
    auto clamp = [&](int above, int toAbove, int below, int toBelow) {
        if (sizes.at(0) > above) {
            splitter->setSizes({toAbove, total - toAbove});
            splitter->setHandlesEnabled(false);
        } else if (sizes.at(0) < below) {
            splitter->setSizes({toBelow, total - toBelow});
            splitter->setHandlesEnabled(false);
        }
    };
    if (splitter == m_catalogue->splitter()) {
        clamp(400, 400, 120, 130);
        m_data.cfg.Width_CheckListBox_B = splitter->sizes().value(0);
    } else if (splitter == m_requisition->typeSplitter()) {
        clamp(400, 400, 120, 130);
        // Both type lists always share one width.
        setTypeListWidths(splitter->sizes().value(0));
    } else if (splitter == m_requisition->panelSplitter()) {
        clamp(800, 790, 290, 300);
    }
    LayoutStatusBar();
}

void TAForm1::RefreshStatusLine()
{
    m_status2->setText(statusTodayText(m_lang, m_env.locale, m_env.clock.now()));
    // A longer weekday or month after midnight may need the panels re-fitted.
    if (m_status2->isVisible() && m_status2->fontMetrics().horizontalAdvance(m_status2->text()) > m_status2->width())
        LayoutStatusBar();
    for (LimitedSplitter* s : {m_catalogue->splitter(), m_requisition->typeSplitter(), m_requisition->panelSplitter()})
        s->setHandlesEnabled(true);
}

void TAForm1::ribbonDoubleClicked()
{
    const QRect g = geometry();
    setGeometry(10, 30, g.width() - 20, g.height() + 60);
}

void TAForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    LayoutStatusBar();
}

bool TAForm1::event(QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_firstFrameSeen) {
        m_firstFrameSeen = true;
        // The next turn of the event loop comes after this frame is on the screen.
        QTimer::singleShot(0, this, [this] { m_historyLoader->start(); });
    }
    return QMainWindow::event(event);
}

bool TAForm1::historyPending() const
{
    return m_historyLoader->pending();
}

void TAForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The lists have their real widths only now; start-up laid the panels out before that.
    LayoutStatusBar();
}

void TAForm1::closeEvent(QCloseEvent* event)
{
    if (m_data.saveState.isModified() && !m_closing) {
        switch (askYesNoCancel(m_env.ui, m_lang, m_lang.UiText(apptext::SaveBeforeClosing), true)) {
        case Answer::Yes:
            saveAll();
            break;
        case Answer::No:
            break;
        default:
            event->ignore();
            return;
        }
    }
    m_closing = true;
    m_timer1.stop();
    m_timer2.stop();
    m_update->stop();
    event->accept();
}

} // namespace pavrel
