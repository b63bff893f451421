#include "app/historypage.h"

#include "app/pagehelpers.h"
#include "app/widgets.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pavrel {

HistoryPage::HistoryPage(Shell& shell, QWidget* parent) : QWidget(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("RibbonPage_MenTr2"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(
        makeListView(QStringLiteral("ListView_MT3"),
                     {QString(), ru(u"Время создания"), ru(u"Время мероприятия"),
                      ru(u"Наименование / ФИО заказчика"), ru(u"Место проведения"), ru(u"Кол. человек"),
                      ru(u"Стоимость"), ru(u"Цена на человека"), ru(u"Оплата"), ru(u"Примечание")},
                     this));
}

void HistoryPage::refresh() {}

} // namespace pavrel
