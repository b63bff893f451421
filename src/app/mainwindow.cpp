#include "app/mainwindow.h"

#include "app/appconfig.h"
#include "app/skins.h"
#include "app/widgets.h"
#include "common/messages.h"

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
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pavrel {

namespace {

QString ru(const char16_t* s)
{
    return QString::fromUtf16(s);
}

QTreeWidget* listView(const QString& name, const QStringList& columns, QWidget* parent)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAlternatingRowColors(false);
    view->setHeaderLabels(columns);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

// A picture for the welcome page until the user chooses one.
QPixmap builtInWelcomePicture()
{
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
    p.drawText(pm.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QString::fromLatin1(appconfig::kTitle));
    f.setPointSize(16);
    f.setBold(false);
    p.setFont(f);
    p.drawText(pm.rect().adjusted(0, 120, 0, 0), Qt::AlignCenter, ru(u"Меню  ·  Меню-Требование  ·  Банкет"));
    return pm;
}

} // namespace

TAForm1::TAForm1(AppEnv env, QWidget* parent) : QMainWindow(parent), m_env(std::move(env))
{
    setObjectName(QStringLiteral("TAForm1"));
    setWindowTitle(QString::fromLatin1(appconfig::kTitle));
    buildUi();

    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &TAForm1::RefreshStatusLine);
    m_timer2.setObjectName(QStringLiteral("Timer2"));
    m_timer2.setInterval(1000);
    m_timer2.setSingleShot(true);
    connect(&m_timer2, &QTimer::timeout, this, [] {
        // Opening animations only during the first second after start.
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
        QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
        QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
        QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
        QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    });
    m_timerObnovl.setObjectName(QStringLiteral("TimerObnovlen"));
    m_timerObnovl.setInterval(10000);
    m_timerObnovl.setSingleShot(true);
}

TAForm1::~TAForm1() = default;

void TAForm1::buildUi()
{
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("MainStack"));
    setCentralWidget(m_stack);

    m_ribbon = new QTabWidget(m_stack);
    m_ribbon->setObjectName(QStringLiteral("Ribbon1"));
    m_ribbon->setDocumentMode(true);
    m_ribbon->addTab(buildCataloguePage(), ru(u"Блюда"));
    m_ribbon->addTab(buildRequisitionPage(), ru(u"Меню-Требование"));
    m_ribbon->addTab(buildHistoryPage(), ru(u"Меню-Требования"));
    m_ribbon->addTab(buildPrintPage(), ru(u"Печать"));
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
    const QStringList quickTexts = {ru(u"Сохранить"), ru(u"О программе"), ru(u"Инструкция"), ru(u"Сайт"), ru(u"Письмо")};
    const QStringList quickHints = {ru(u" Сохранить "), ru(u" О программе "), ru(u" Открыть инструкцию "),
                                    ru(u" Переход на сайт разработчиков "), ru(u" Написать письмо разработчикам ")};
    for (int i = 0; i < quickTexts.size(); ++i) {
        auto* b = new QToolButton(quick);
        b->setObjectName(QStringLiteral("QuickButton%1").arg(i));
        b->setText(quickTexts.at(i));
        b->setToolTip(quickHints.at(i));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, i] { quickButton(i); });
        ql->addWidget(b);
        m_quickButtons.append(b);
    }
    m_ribbon->setCornerWidget(quick, Qt::TopRightCorner);

    m_stack->addWidget(m_ribbon);
    m_stack->addWidget(buildAppMenu());

    // Status bar: position and page texts, progress, today line, address.
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    m_status1 = new QLabel(bar);
    m_status1->setObjectName(QStringLiteral("StatusPanel1"));
    m_status1->setAlignment(Qt::AlignCenter);
    m_gauge = new QProgressBar(bar);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setVisible(false);
    m_status2 = new QLabel(bar);
    m_status2->setObjectName(QStringLiteral("StatusPanel2"));
    m_status2->setAlignment(Qt::AlignCenter);
    m_status3 = new QLabel(bar);
    m_status3->setObjectName(QStringLiteral("StatusPanel3"));
    m_status3->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_status1);
    bar->addWidget(m_gauge);
    bar->addWidget(m_status2, 1);
    bar->addPermanentWidget(m_status3);
    setStatusBar(bar);
}

QWidget* TAForm1::buildCataloguePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("RibbonPage_Bl"));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);

    m_splitB = new LimitedSplitter(Qt::Horizontal, page);
    m_splitB->setObjectName(QStringLiteral("SplitterEx_B"));
    m_splitB->setChildrenCollapsible(false);
    m_typesB = new CheckListBox(QStringLiteral("CheckListBox_B"), ru(u"Тип блюд"), m_splitB);

    auto* right = new QWidget(m_splitB);
    right->setObjectName(QStringLiteral("Panel_B"));
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    m_listB = listView(QStringLiteral("ListView_B"),
                       {QString(), ru(u"Наименование"), ru(u"Порция"), ru(u"Цена"), ru(u"Ответственный")}, right);
    rl->addWidget(m_listB, 3);
    auto* bottom = new QWidget(right);
    bottom->setObjectName(QStringLiteral("Panel_B_Bottom"));
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    m_kart = new CheckListBox(QStringLiteral("CheckListBox3"), ru(u"Состав"), bottom);
    m_fotoPanel = new QWidget(bottom);
    m_fotoPanel->setObjectName(QStringLiteral("PanelFoto_B"));
    auto* fl = new QVBoxLayout(m_fotoPanel);
    fl->setContentsMargins(0, 0, 0, 0);
    auto* image = new QLabel(m_fotoPanel);
    image->setObjectName(QStringLiteral("Image_B"));
    image->setAlignment(Qt::AlignCenter);
    fl->addWidget(image);
    bl->addWidget(m_kart, 1);
    bl->addWidget(m_fotoPanel, 1);
    rl->addWidget(bottom, 2);

    m_splitB->addWidget(m_typesB);
    m_splitB->addWidget(right);
    m_splitB->setStretchFactor(1, 1);
    connect(m_splitB, &LimitedSplitter::handleReleased, this, [this] { splitterReleased(m_splitB); });
    layout->addWidget(m_splitB);
    return page;
}

QWidget* TAForm1::buildRequisitionPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("RibbonPage_MenTr"));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);

    m_splitMT1 = new LimitedSplitter(Qt::Horizontal, page);
    m_splitMT1->setObjectName(QStringLiteral("SplitterEx_MT1"));
    m_splitMT1->setChildrenCollapsible(false);
    m_typesMT = new CheckListBox(QStringLiteral("CheckListBox_MT"), ru(u"Тип блюд"), m_splitMT1);

    m_splitMT2 = new LimitedSplitter(Qt::Horizontal, m_splitMT1);
    m_splitMT2->setObjectName(QStringLiteral("SplitterEx_MT2"));
    m_splitMT2->setChildrenCollapsible(false);
    m_panelMT1 = new QWidget(m_splitMT2);
    m_panelMT1->setObjectName(QStringLiteral("Panel_MT1"));
    auto* pl = new QVBoxLayout(m_panelMT1);
    pl->setContentsMargins(0, 0, 0, 0);
    m_listMT = listView(QStringLiteral("ListView_MT"), {QString(), ru(u"Наименование"), ru(u"Порция"), ru(u"Цена")},
                        m_panelMT1);
    pl->addWidget(m_listMT, 3);
    auto* sost = new CheckListBox(QStringLiteral("ListBox_MTSost"), ru(u"Состав"), m_panelMT1);
    pl->addWidget(sost, 1);
    auto* image = new QLabel(m_panelMT1);
    image->setObjectName(QStringLiteral("Image_MT"));
    image->setAlignment(Qt::AlignCenter);
    pl->addWidget(image, 1);
    m_listMT2 = listView(QStringLiteral("ListView_MT2"),
                         {QString(), ru(u"Наименование"), ru(u"Кол."), ru(u"Цена"), ru(u"Сумма")}, m_splitMT2);
    m_splitMT2->addWidget(m_panelMT1);
    m_splitMT2->addWidget(m_listMT2);
    m_splitMT2->setStretchFactor(1, 1);

    m_splitMT1->addWidget(m_typesMT);
    m_splitMT1->addWidget(m_splitMT2);
    m_splitMT1->setStretchFactor(1, 1);
    connect(m_splitMT1, &LimitedSplitter::handleReleased, this, [this] { splitterReleased(m_splitMT1); });
    connect(m_splitMT2, &LimitedSplitter::handleReleased, this, [this] { splitterReleased(m_splitMT2); });
    layout->addWidget(m_splitMT1);
    return page;
}

QWidget* TAForm1::buildHistoryPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("RibbonPage_MenTr2"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    m_listMT3 = listView(QStringLiteral("ListView_MT3"),
                         {QString(), ru(u"Время создания"), ru(u"Время мероприятия"), ru(u"Наименование / ФИО заказчика"),
                          ru(u"Место проведения"), ru(u"Кол. человек"), ru(u"Стоимость"), ru(u"Цена на человека"),
                          ru(u"Оплата"), ru(u"Примечание")},
                         page);
    layout->addWidget(m_listMT3);
    return page;
}

QWidget* TAForm1::buildPrintPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("RibbonPage_Pechat"));
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* left = new QWidget(page);
    left->setObjectName(QStringLiteral("Panel_Pechat"));
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* switches = new QWidget(left);
    auto* sl = new QHBoxLayout(switches);
    sl->setContentsMargins(0, 0, 0, 0);
    m_printN = new QToolButton(switches);
    m_printN->setObjectName(QStringLiteral("Print_N"));
    m_printN->setText(ru(u"Экран"));
    m_printN->setToolTip(ru(u" Вывод информации на экран "));
    m_printN->setCheckable(true);
    m_printY = new QToolButton(switches);
    m_printY->setObjectName(QStringLiteral("Print_Y"));
    m_printY->setText(ru(u"Принтер"));
    m_printY->setToolTip(ru(u" Вывод информации на принтер "));
    m_printY->setCheckable(true);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_printN);
    group->addButton(m_printY);
    m_printN->setChecked(true);
    connect(group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton*) {
        m_data.cfg.ShowOnScreen = m_printN->isChecked();
        m_data.SetModified();
    });
    sl->addWidget(m_printN);
    sl->addWidget(m_printY);
    sl->addStretch(1);
    ll->addWidget(switches);
    m_linkPechat = new LinkBar(QStringLiteral("LinkBar_Pechat"),
                               {ru(u"Меню"), ru(u"Простое меню"), ru(u"Простое меню"), ru(u"Красочное меню"),
                                ru(u"Меню с изображениями"), ru(u"Самостоятельное меню")},
                               left);
    ll->addWidget(m_linkPechat, 1);
    layout->addWidget(left);

    auto* middle = new QWidget(page);
    middle->setObjectName(QStringLiteral("Panel_PechatMT"));
    auto* ml = new QVBoxLayout(middle);
    ml->setContentsMargins(0, 0, 0, 0);
    auto* linkMT = new LinkBar(QStringLiteral("LinkBar_MT"),
                               {ru(u"Меню-Требование"), ru(u"Меню-Требование"), ru(u"Меню-Требование"),
                                ru(u"Меню-Требование"), ru(u"Продукты для Меню-Требования")},
                               middle);
    ml->addWidget(linkMT, 1);
    layout->addWidget(middle, 1);

    auto* right = new QWidget(page);
    right->setObjectName(QStringLiteral("Panel_PechatMT3"));
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    auto* linkMT3 = new LinkBar(QStringLiteral("LinkBar_MT3"),
                                {ru(u"Меню-Требования"), ru(u"Отчёт по мероприятиям"), ru(u"Отчёт по блюдам"),
                                 ru(u"Отчёт по продуктам")},
                                right);
    rl->addWidget(linkMT3, 1);
    layout->addWidget(right, 1);
    // Documents arrive with their own modules; until then the links cannot be used.
    for (LinkBar* bar : {m_linkPechat, linkMT, linkMT3})
        for (int i = 0; i < bar->count(); ++i)
            bar->item(i)->setEnabled(false);
    return page;
}

QWidget* TAForm1::buildAppMenu()
{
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
    m_appMenuItems->addItems({ru(u"Шапка меню"), ru(u"Меню"), ru(u"Завершение меню"), ru(u"Меню-Требование"),
                              ru(u"Настройки"), ru(u"Применить"), ru(u"Сохранить"), ru(u"О программе"),
                              ru(u"Выход")});
    m_appMenuItems->setFixedWidth(200);
    ll->addWidget(m_appMenuItems, 1);
    layout->addWidget(left);

    m_appMenuPages = new QStackedWidget(panel);
    m_appMenuPages->setObjectName(QStringLiteral("AppMenuPages"));
    const QStringList pageNames = {QStringLiteral("AppMenuPage_Shapka"), QStringLiteral("AppMenuPage_Menu"),
                                   QStringLiteral("AppMenuPage_Zaversh"), QStringLiteral("AppMenuPage_MT"),
                                   QStringLiteral("AppMenuPage_Nastr")};
    for (int i = 0; i < pageNames.size(); ++i) {
        auto* page = new QWidget(m_appMenuPages);
        page->setObjectName(pageNames.at(i));
        m_appMenuPageOf.insert(i, m_appMenuPages->addWidget(page));
    }
    m_appMenuPageOf.insert(MenuWelcome, m_appMenuPages->addWidget(buildWelcomePage()));
    layout->addWidget(m_appMenuPages, 1);

    connect(m_appMenuItems, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_appMenuItems->row(item);
        switch (row) {
        case MenuApply:
            break; // the settings pages apply their values
        case MenuSave:
            saveAll();
            break;
        case MenuExit:
            close();
            break;
        default:
            openAppMenu(row);
        }
    });
    return panel;
}

QWidget* TAForm1::buildWelcomePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("AppMenuPage_Oproge"));
    auto* layout = new QVBoxLayout(page);
    m_welcomeImage = new QLabel(page);
    m_welcomeImage->setObjectName(QStringLiteral("Image_Priv"));
    m_welcomeImage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_welcomeImage->setPixmap(builtInWelcomePicture());
    layout->addWidget(m_welcomeImage);

    const QString hint = ru(u" Нажмите здесь для начало работы ");
    const QStringList texts = {ru(u"Добро пожаловать в программу Pavrel 2.10"),
                               ru(u"Программа разработана и создана BRISOL"),
                               ru(u"Версия программы от ") + QString::fromLatin1(appconfig::kVersionDate)};
    for (int i = 0; i < texts.size(); ++i) {
        auto* label = new QPushButton(texts.at(i), page);
        label->setObjectName(QStringLiteral("ButtonLabel_Priv%1").arg(i + 1));
        label->setFlat(true);
        label->setToolTip(hint);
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
    auto addLink = [&](const QString& captionName, const QString& caption, const QString& linkName,
                       const QString& shown, const QString& target) {
        auto* c = new QLabel(caption, links);
        c->setObjectName(captionName);
        auto* l = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(target.toHtmlEscaped(), shown.toHtmlEscaped()),
                             links);
        l->setObjectName(linkName);
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(l, &QLabel::linkActivated, this, [this](const QString& t) { m_env.ui.openExternal(t); });
        grid->addWidget(c);
        grid->addWidget(l);
        grid->addSpacing(24);
    };
    addLink(QStringLiteral("StdLabel1"), ru(u"Домашняя страница:"), QStringLiteral("LinkLabel_Web"), web,
            web + QString::fromLatin1(appconfig::kProductPagePath));
    addLink(QStringLiteral("StdLabel2"), ru(u"Электронный ящик:"), QStringLiteral("LinkLabel_Mail"), mail,
            QStringLiteral("mailto:") + mail);
    layout->addWidget(links, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

} // namespace pavrel
