/*
 * Builds the uninstaller's confirmation box from its caption and text, then checks the exact title
 * and text, the critical icon, the Yes and No buttons, and that Escape maps to No.
 */
#include "uninstaller/confirmbox.h"
#include "uninstaller/uninstall.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace uninstaller;

class TestUninstallerBox : public QObject
{
    Q_OBJECT

private slots:
    void confirmationBox();
};

void TestUninstallerBox::confirmationBox()
{
    const auto box = makeConfirmBox(confirmationCaption(), confirmationText());
    // Trailing blanks in both expected strings are compared exactly, so any padding must stay.
    QCOMPARE(box->windowTitle(), QStringLiteral("Внимание "));
    QCOMPARE(box->text(), QStringLiteral("Удалить Pavrel 2.10?                 "));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box->escapeButton(), box->button(QMessageBox::No)); // closing the box is no Yes
}

QTEST_MAIN(TestUninstallerBox)
#include "tst_uninstaller_box.moc"
