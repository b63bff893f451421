/*
 * Builds the main window's widgets and wires its helpers together. The constructor gives the shell
 * references to the data, language, UI port, clock and locale. It then creates the output port,
 * the office, the report templates, the timers, the update check and the history loader, in an
 * order where each one finds what it takes already built. `buildUi` makes the stacked widget whose
 * index 0 is the ribbon with four pages, corner buttons and a status bar. `buildAppMenu` and
 * `buildWelcomePage` make the application menu, which `ensureAppMenu` adds later as stack index 1,
 * the index `appMenuShown` tests for.
 */
#include "app/mainwindow.h"

#include "app/appconfig.h"
#include "app/cataloguepage.h"
#include "app/hintswitch.h"
#include "app/historypage.h"
#include "app/outputport.h"
#include "app/printpage.h"
#include "app/requisitionpage.h"
#include "app/settingspages.h"
#include "app/skins.h"
#include "app/widgets.h"
#include "common/messages.h"
#include "data/historyloader.h"
#include "data/localfilestore.h"
#include "output/office/office.h"
#include "output/reports/reporttemplates.h"
#include "update/updatecheck.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pavrel {

namespace {

// A picture for the welcome page until the user chooses one.
QPixmap builtInWelcomePicture()
{
    // Painted anew on every call. The rounded rectangle leaves the corners of the transparent
    // 640×260 canvas clear.
    QPixmap pm(640, 260);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 640, 260);
    g.setColorAt(0, QColor(0x2b, 0x57, 0x9a));
    g.setColorAt(1, QColor(0x8a, 0xc4, 0xe8));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(pm.rect(), 18, 18);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Serif"), 44, QFont::Bold);
    p.setFont(f);
    // The rectangle loses 40 pixels at the bottom, so the title's centre sits 20 pixels above the
    // picture's centre.
    p.drawText(pm.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QString::fromLatin1(appconfig::kTitle));
    f.setPointSize(16);
    f.setBold(false);
    p.setFont(f);
    // The rectangle starts 120 pixels down, so the subtitle is centred in the lower 140 pixels,
    // around y = 190.
    p.drawText(pm.rect().adjusted(0, 120, 0, 0), Qt::AlignCenter,
               QStringLiteral("Меню  ·  Меню-Требование  ·  Банкет"));
    return pm;
}

} // namespace

// `m_data` and `m_lang` are declared before `m_shell`, so they exist when the shell takes
// references to them. The status-text lambda uses `m_status1`, which is null until `buildUi` runs.
TAForm1::TAForm1(AppEnv env, QWidget* parent)
    : QMainWindow(parent), m_env(std::move(env)), m_shell{m_data,
                                                          m_lang,
                                                          m_env.ui,
                                                          m_env.clock,
                                                          m_env.locale,
                                                          [this](const QString& text) { m_status1->setText(text); },
                                                          [this] { LayoutStatusBar(); },
                                                          [](QDialog& dialog) { return dialog.exec(); }}
{
    // With no store in the environment, the window owns one over `programDir`; `m_store` points to
    // whichever is in use.
    if (!m_env.store)
        m_ownStore = std::make_unique<LocalFileStore>(m_env.programDir);
    m_store = m_env.store ? m_env.store : m_ownStore.get();
    setObjectName(QStringLiteral("TAForm1"));
    setWindowTitle(QString::fromLatin1(appconfig::kTitle));
    // This must come before the output port, which is handed the status panels and gauge that
    // `buildUi` creates.
    buildUi();
    writeBuiltInTexts({this});
    // The office takes a reference to the port, so the port is made first; `setOffice` then gives
    // the port the office.
    m_outputPort = std::make_unique<QtOutputPort>(
        m_shell, StatusWidgets{statusBar(), m_status1, m_gauge, m_status3, [this] { RefreshStatusLine(); }}, this);
    m_office = std::make_unique<Office>(OfficeEnv{m_data, m_env.ui, m_lang, m_env.clock, *m_outputPort});
    m_outputPort->setOffice(m_office.get());
    // The shell gets the office and the report templates only here, after both exist.
    m_shell.office = m_office.get();
    m_reports = std::make_unique<ReportTemplates>();
    m_shell.reports = m_reports.get();

    m_timer1.setObjectName(QStringLiteral("Timer1"));
    // Started by `FormCreate`. Each second it rewrites the today line and enables the splitter
    // handles again.
    m_timer1.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &TAForm1::RefreshStatusLine);
    m_timer2.setObjectName(QStringLiteral("Timer2"));
    m_timer2.setInterval(1000);
    // `FormCreate` starts it, so the menu, combo and tool-tip effects are switched off one second
    // after start-up.
    m_timer2.setSingleShot(true);
    connect(&m_timer2, &QTimer::timeout, this, [] {
        // Opening animations only during the first second after start.
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
        QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
        QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
        QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
        QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    });
    m_savedTimer.setObjectName(QStringLiteral("SavedMessageTimer"));
    // `saveAll` starts this after showing "Сохранено"; three seconds later the message is cleared.
    m_savedTimer.setInterval(3000);
    m_savedTimer.setSingleShot(true);
    connect(&m_savedTimer, &QTimer::timeout, this, [this] { statusBar()->clearMessage(); });
    m_update = std::make_unique<UpdateCheck>(m_env.ui, m_lang);
    // Runs when the history read finishes. The page stops showing that it is loading, and the
    // status line is updated only when the history page is on screen and the application menu does
    // not cover it.
    m_historyLoader = std::make_unique<HistoryLoader>(m_data, *m_store, [this] {
        m_history->setLoading(false);
        m_history->refresh(false); // the status line belongs to the page shown
        if (activePage() == PageHistory && !appMenuShown())
            onPageChanged(PageHistory);
    });
    // Lets any holder of the shell force a pending history read to complete before it uses the
    // history.
    m_shell.ensureHistory = [this] { m_historyLoader->ensureLoaded(); };
}

// Members go in reverse order of declaration, so the history loader goes first, then the reports,
// office, output port and update check.
TAForm1::~TAForm1() = default; // the update check stops and waits for its fetch

void TAForm1::buildUi()
{
    // Stack index 0 is the ribbon. The application menu is added behind it when first opened.
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("MainStack"));
    setCentralWidget(m_stack);

    m_ribbon = new QTabWidget(m_stack);
    m_ribbon->setObjectName(QStringLiteral("Ribbon1"));
    m_ribbon->setDocumentMode(true);
    // The pages are made without a parent; `addTab` below reparents them. The requisition, history
    // and print pages share `m_reqState`.
    m_catalogue = new CataloguePage(m_shell);
    m_requisition = new RequisitionPage(m_shell, m_reqState);
    m_history = new HistoryPage(m_shell, m_reqState);
    m_print = new PrintPage(m_shell, m_reqState);
    connect(m_history, &HistoryPage::requisitionOpened, this, [this] { setActivePage(PageRequisition); });
    connect(m_requisition, &RequisitionPage::requisitionLinkClicked, m_print, &PrintPage::requisitionLinkClicked);
    connect(m_requisition, &RequisitionPage::requisitionWordRequested, m_print, &PrintPage::makeRequisitionWord);
    // The requisition's pop-up menu offers the band report of the print page.
    if (auto* report = m_requisition->findChild<QAction*>(QStringLiteral("MT_FastReport"))) {
        report->setEnabled(true);
        connect(report, &QAction::triggered, m_print, &PrintPage::requisitionReport);
    }
    // Tabs go in the order of the `RibbonPage` values 0..3. The captions stay empty here and are
    // written by the text passes.
    for (QWidget* page : std::initializer_list<QWidget*>{m_catalogue, m_requisition, m_history, m_print})
        m_ribbon->addTab(page, QString());
    // A released handle goes to `splitterReleased`, which clamps the sizes and lays the status bar
    // out again.
    connect(m_catalogue->splitter(), &LimitedSplitter::handleReleased, this,
            [this] { splitterReleased(m_catalogue->splitter()); });
    connect(m_requisition->typeSplitter(), &LimitedSplitter::handleReleased, this,
            [this] { splitterReleased(m_requisition->typeSplitter()); });
    connect(m_requisition->panelSplitter(), &LimitedSplitter::handleReleased, this,
            [this] { splitterReleased(m_requisition->panelSplitter()); });
    connect(m_ribbon, &QTabWidget::currentChanged, this, &TAForm1::onPageChanged);
    connect(m_ribbon->tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int) { ribbonDoubleClicked(); });

    m_appButton = new QToolButton(m_ribbon);
    m_appButton->setObjectName(QStringLiteral("AppButton"));
    m_appButton->setText(QStringLiteral("  Pavrel  "));
    m_appButton->setAutoRaise(true);
    connect(m_appButton, &QToolButton::clicked, this, [this] { openAppMenu(MenuWelcome); });
    m_ribbon->setCornerWidget(m_appButton, Qt::TopLeftCorner);

    auto* quick = new QWidget(m_ribbon);
    quick->setObjectName(QStringLiteral("QuickButtons"));
    auto* ql = new QHBoxLayout(quick);
    ql->setContentsMargins(0, 0, 4, 0);
    const QStyle::StandardPixmap quickIcons[] = {QStyle::SP_DialogSaveButton, QStyle::SP_MessageBoxInformation,
                                                 QStyle::SP_DialogHelpButton, QStyle::SP_DriveNetIcon,
                                                 QStyle::SP_FileDialogDetailedView};
    // The index reaches `quickButton`: 0 save, 1 welcome page, 2 help, 3 web site, 4 mail. The
    // object names QuickButton0..4 let the text passes find each button.
    for (int i = 0; i < int(std::size(quickIcons)); ++i) {
        auto* b = new QToolButton(quick);
        b->setObjectName(QStringLiteral("QuickButton%1").arg(i));
        // Pictures keep the ribbon narrow; the text stays for accessibility and the tool tip explains.
        b->setIcon(style()->standardIcon(quickIcons[i]));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, i] { quickButton(i); });
        ql->addWidget(b);
        m_quickButtons.append(b);
    }
    m_ribbon->setCornerWidget(quick, Qt::TopRightCorner);

    m_stack->addWidget(m_ribbon);
    m_hintSwitch = new HintSwitch(this);

    // Status bar: position and page texts, progress, today line, address.
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    m_status1 = new QLabel(bar);
    m_status1->setObjectName(QStringLiteral("StatusPanel1"));
    m_status1->setAlignment(Qt::AlignCenter);
    m_gauge = new QProgressBar(bar);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    // Hidden until the output port shows progress.
    m_gauge->setVisible(false);
    m_status2 = new QLabel(bar);
    m_status2->setObjectName(QStringLiteral("StatusPanel2"));
    m_status2->setAlignment(Qt::AlignCenter);
    m_status2->setMinimumWidth(0);
    m_status2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // the today line never widens the window
    m_status3 = new QLabel(bar);
    m_status3->setObjectName(QStringLiteral("StatusPanel3"));
    m_status3->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_status1);
    bar->addWidget(m_gauge);
    // The stretch gives the today line whatever is left. `fitStatusPanels` gives panels 1 and 3
    // fixed widths, and panel 3 stays at the right edge.
    bar->addWidget(m_status2, 1);
    bar->addPermanentWidget(m_status3);
    setStatusBar(bar);
}

QWidget* TAForm1::buildAppMenu()
{
    // Parented to the stack, which `ensureAppMenu` then takes as its second widget.
    auto* panel = new QWidget(m_stack);
    panel->setObjectName(QStringLiteral("AppMenuPanel"));
    auto* layout = new QHBoxLayout(panel);
    auto* left = new QWidget(panel);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* back = new QToolButton(left);
    back->setObjectName(QStringLiteral("AppMenuClose"));
    back->setText(QStringLiteral("←"));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, &TAForm1::closeAppMenu);
    ll->addWidget(back, 0, Qt::AlignLeft);
    m_appMenuItems = new QListWidget(left);
    m_appMenuItems->setObjectName(QStringLiteral("AppMenu1"));
    // Makes `MenuRestore` + 1 = 10 empty rows; their captions come from the text passes.
    for (int row = 0; row <= MenuRestore; ++row)
        new QListWidgetItem(m_appMenuItems);
    // Each row knows its item: the restore sits above "Выход" but keeps the next item number.
    for (int row = 0; row < m_appMenuItems->count(); ++row)
        m_appMenuItems->item(row)->setData(Qt::UserRole, row == MenuExit       ? int(MenuRestore)
                                                         : row == MenuExit + 1 ? int(MenuExit)
                                                                               : row);
    m_appMenuItems->setFixedWidth(200);
    m_appMenuItems->setWordWrap(true); // a long caption takes two lines rather than being cut
    ll->addWidget(m_appMenuItems, 1);
    layout->addWidget(left);

    m_appMenuPages = new QStackedWidget(panel);
    m_appMenuPages->setObjectName(QStringLiteral("AppMenuPages"));
    // Only the welcome page is added here; `ensureSettingsPages` adds items 0..4 and records their
    // indexes in the same map.
    m_appMenuPageOf.insert(MenuWelcome, m_appMenuPages->addWidget(buildWelcomePage()));
    // The settings pages scroll instead of holding the whole window wider than a small screen.
    auto* scroll = new QScrollArea(panel);
    scroll->setObjectName(QStringLiteral("AppMenuScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_appMenuPages);
    layout->addWidget(scroll, 1);

    // The dispatch is by item, not row. Exit goes through `close()`, so `closeEvent` can still ask
    // about saving or refuse.
    connect(m_appMenuItems, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int menuItem = appMenuItemAt(m_appMenuItems->row(item));
        switch (menuItem) {
        case MenuApply:
        case MenuSave:
            runAppMenuCommand(menuItem);
            break;
        case MenuRestore:
            openBackups();
            break;
        case MenuExit:
            close();
            break;
        default:
            openAppMenu(menuItem);
        }
    });
    return panel;
}

QWidget* TAForm1::buildWelcomePage()
{
    // Made without a parent; the page stack reparents it in `buildAppMenu`.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AppMenuPage_Oproge"));
    auto* layout = new QVBoxLayout(page);
    m_welcomeImage = new QLabel(page);
    m_welcomeImage->setObjectName(QStringLiteral("Image_Priv"));
    m_welcomeImage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Shows the user's picture when `loadWelcomePicture` has already read it; otherwise
    // `loadWelcomePicture` updates this label later.
    m_welcomeImage->setPixmap(m_welcomePicture.isNull() ? builtInWelcomePicture() : m_welcomePicture);
    layout->addWidget(m_welcomeImage);

    // Three flat buttons, all doing the same thing. Their captions come by the names
    // ButtonLabel_Priv1..3.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QPushButton(page);
        label->setObjectName(QStringLiteral("ButtonLabel_Priv%1").arg(i + 1));
        label->setFlat(true);
        label->setCursor(Qt::PointingHandCursor);
        connect(label, &QPushButton::clicked, this, [this] {
            closeAppMenu();
            setActivePage(PageRequisition);
        });
        layout->addWidget(label, 0, Qt::AlignHCenter);
    }

    auto* links = new QWidget(page);
    auto* grid = new QHBoxLayout(links);
    const QString web = QString::fromLatin1(appconfig::kMakerWebSite);
    const QString mail = QString::fromLatin1(appconfig::kMakerMail);
    // Captures `grid` and `links` by reference, so it is used only inside this function.
    auto addLink = [&](const QString& captionName, const QString& linkName, const QString& shown,
                       const QString& target) {
        auto* c = new QLabel(links);
        c->setObjectName(captionName);
        // Both parts are HTML-escaped, so `&`, `<` or quotes in the configured values show as
        // written instead of changing the anchor markup.
        auto* l = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), shown.toHtmlEscaped()),
                             links);
        l->setObjectName(linkName);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The activated link goes to the UI port's `openExternal`.
        connect(l, &QLabel::linkActivated, this, [this](const QString& t) { m_env.ui.openExternal(t); });
        grid->addWidget(c);
        grid->addWidget(l);
        grid->addSpacing(24);
    };
    // Shows the bare site address but opens it with the product page path, as quick button 3 does.
    addLink(QStringLiteral("StdLabel1"), QStringLiteral("LinkLabel_Web"), web,
            web + QString::fromLatin1(appconfig::kProductPagePath));
    // Shows the address and opens it as a `mailto:` link, as quick button 4 does.
    addLink(QStringLiteral("StdLabel2"), QStringLiteral("LinkLabel_Mail"), mail, QStringLiteral("mailto:") + mail);
    layout->addWidget(links, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

} // namespace pavrel
