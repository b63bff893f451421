#include "app/cataloguepage.h"

#include "app/pagehelpers.h"
#include "app/widgets.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pavrel {

CataloguePage::CataloguePage(Shell& shell, QWidget* parent) : QWidget(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("RibbonPage_Bl"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    m_split = new LimitedSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("SplitterEx_B"));
    m_split->setChildrenCollapsible(false);
    m_types = new CheckListBox(QStringLiteral("CheckListBox_B"), ru(u"Тип блюд"), m_split);

    auto* right = new QWidget(m_split);
    right->setObjectName(QStringLiteral("Panel_B"));
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(
        makeListView(QStringLiteral("ListView_B"),
                     {QString(), ru(u"Наименование"), ru(u"Порция"), ru(u"Цена"), ru(u"Ответственный")},
                     right),
        3);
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

    m_split->addWidget(m_types);
    m_split->addWidget(right);
    m_split->setStretchFactor(1, 1);
    layout->addWidget(m_split);
}

QWidget* CataloguePage::kartList() const
{
    return m_kart;
}

void CataloguePage::refresh()
{
    fillTypeList(m_types->list(), m_shell.data.TipList);
    m_shell.data.CurTipIndex = m_types->list()->currentRow();
}

} // namespace pavrel
