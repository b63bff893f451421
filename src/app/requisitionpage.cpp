#include "app/requisitionpage.h"

#include "app/pagehelpers.h"
#include "app/widgets.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pavrel {

RequisitionPage::RequisitionPage(Shell& shell, QWidget* parent) : QWidget(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("RibbonPage_MenTr"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    m_split1 = new LimitedSplitter(Qt::Horizontal, this);
    m_split1->setObjectName(QStringLiteral("SplitterEx_MT1"));
    m_split1->setChildrenCollapsible(false);
    m_types = new CheckListBox(QStringLiteral("CheckListBox_MT"), ru(u"Тип блюд"), m_split1);

    m_split2 = new LimitedSplitter(Qt::Horizontal, m_split1);
    m_split2->setObjectName(QStringLiteral("SplitterEx_MT2"));
    m_split2->setChildrenCollapsible(false);
    auto* panel = new QWidget(m_split2);
    panel->setObjectName(QStringLiteral("Panel_MT1"));
    auto* pl = new QVBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(makeListView(QStringLiteral("ListView_MT"),
                               {QString(), ru(u"Наименование"), ru(u"Порция"), ru(u"Цена")}, panel),
                  3);
    pl->addWidget(new CheckListBox(QStringLiteral("ListBox_MTSost"), ru(u"Состав"), panel), 1);
    auto* image = new QLabel(panel);
    image->setObjectName(QStringLiteral("Image_MT"));
    image->setAlignment(Qt::AlignCenter);
    pl->addWidget(image, 1);
    m_split2->addWidget(panel);
    m_split2->addWidget(makeListView(QStringLiteral("ListView_MT2"),
                                     {QString(), ru(u"Наименование"), ru(u"Кол."), ru(u"Цена"), ru(u"Сумма")},
                                     m_split2));
    m_split2->setStretchFactor(1, 1);

    m_split1->addWidget(m_types);
    m_split1->addWidget(m_split2);
    m_split1->setStretchFactor(1, 1);
    layout->addWidget(m_split1);
}

void RequisitionPage::refresh()
{
    fillTypeList(m_types->list(), m_shell.data.TipList);
}

} // namespace pavrel
