#include "app/printpage.h"

#include "app/pagehelpers.h"
#include "app/widgets.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pavrel {

PrintPage::PrintPage(Shell& shell, QWidget* parent) : QWidget(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("RibbonPage_Pechat"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* left = new QWidget(this);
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
        m_shell.data.cfg.ShowOnScreen = m_printN->isChecked();
        m_shell.data.SetModified();
    });
    sl->addWidget(m_printN);
    sl->addWidget(m_printY);
    sl->addStretch(1);
    ll->addWidget(switches);
    m_links = new LinkBar(QStringLiteral("LinkBar_Pechat"),
                          {ru(u"Меню"), ru(u"Простое меню"), ru(u"Простое меню"), ru(u"Красочное меню"),
                           ru(u"Меню с изображениями"), ru(u"Самостоятельное меню")},
                          left);
    ll->addWidget(m_links, 1);
    layout->addWidget(left);

    auto* middle = new QWidget(this);
    middle->setObjectName(QStringLiteral("Panel_PechatMT"));
    auto* ml = new QVBoxLayout(middle);
    ml->setContentsMargins(0, 0, 0, 0);
    auto* linkMT = new LinkBar(QStringLiteral("LinkBar_MT"),
                               {ru(u"Меню-Требование"), ru(u"Меню-Требование"), ru(u"Меню-Требование"),
                                ru(u"Меню-Требование"), ru(u"Продукты для Меню-Требования")},
                               middle);
    ml->addWidget(linkMT, 1);
    layout->addWidget(middle, 1);

    auto* right = new QWidget(this);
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
    for (LinkBar* bar : {m_links, linkMT, linkMT3})
        for (int i = 0; i < bar->count(); ++i)
            bar->item(i)->setEnabled(false);
}

void PrintPage::showOutputChoice()
{
    (m_shell.data.cfg.ShowOnScreen ? m_printN : m_printY)->setChecked(true);
}

void PrintPage::refresh() {}

} // namespace pavrel
