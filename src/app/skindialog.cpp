/*
 * Builds the dialog that lists every look, each with a swatch, preselects the current look and
 * offers OK and Cancel. A double-click accepts as OK does. After the dialog closes, chosen() gives
 * the selected row, or -1 when no row is current.
 */
#include "app/skindialog.h"

#include "app/apptexts.h"
#include "app/skins.h"
#include "common/textsource.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace pavrel {

SkinDialog::SkinDialog(int current, const TextSource& texts, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SkinDialog"));
    setWindowTitle(texts.UiText(apptext::ChooseSkin));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("ListBox_Skins"));
    for (int i = 0; i < kSkinCount; ++i) {
        auto* item = new QListWidgetItem(skinName(i, texts), m_list);
        // The 24×16 swatch shows the look's window colour on its left half and its selection
        // colour on the right 12 pixels.
        QPixmap swatch(24, 16);
        swatch.fill(skinPalette(i).color(QPalette::Window));
        QPainter p(&swatch);
        p.fillRect(12, 0, 12, 16, skinPalette(i).color(QPalette::Highlight));
        item->setIcon(QIcon(swatch));
    }
    // An out-of-range current index leaves no row current, so chosen() returns -1 unless the user
    // picks a look.
    m_list->setCurrentRow(current >= 0 && current < kSkinCount ? current : -1);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(m_list);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(texts.UiText(apptext::Cancel), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
}

int SkinDialog::chosen() const
{
    return m_list->currentRow();
}

} // namespace pavrel
