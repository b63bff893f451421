// The settings pages of the application menu, headless: showing, applying, saving, dialogs.

#include "app/apptexts.h"
#include "app/hintswitch.h"
#include "app/mainwindow.h"
#include "app/requisitionmodels.h"
#include "app/requisitionpage.h"
#include "app/settingspages.h"
#include "app/skindialog.h"
#include "app/skins.h"
#include "app/zavedlistmodel.h"
#include "common/format.h"
#include "lang/languages.h"
#include "settings/menustyles.h"
#include "support/fixedclock.h"
#include "support/sampledata.h"
#include "support/scriptedui.h"
#include "windowfixture.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace pavrel;

// Tests the settings pages of the application menu on windows started by WindowFixture. Each test
// begins from the data files a first start wrote in init, opens a page with openAppMenu, and edits
// controls directly or with simulated mouse and keys. It then runs Apply or Save through
// menuCommand and reads back the window's cfg, the pending font slots of SettingsPages, or files
// in the program folder. Dialog runners in these tests set a dialog's values and return a result
// without showing it; file names, typed inputs and answers are queued on m_ui. Edits stay in the
// controls until Apply, and reopening the menu refills the controls from cfg.
class TestSettingsPages : public QObject, protected WindowFixture
{
    Q_OBJECT

    template <class T>
    static T* ctl(TAForm1& w, const char* name)
    {
        // A missing name stops the whole run with qFatal, not just one test, since every caller
        // dereferences the result straight away.
        T* c = w.findChild<T*>(QLatin1String(name));
        if (!c)
            qFatal("no control %s", name);
        return c;
    }
    static void menuCommand(TAForm1& w, int item)
    {
        auto* list = ctl<QListWidget>(w, "AppMenu1");
        // Emitting itemClicked runs the command at that row, for example MenuApply, without
        // needing a shown window or a mouse click.
        emit list->itemClicked(list->item(item));
    }
    static void reopenMenu(TAForm1& w)
    {
        // Closing and opening again refills the page controls from cfg, so any edit that was not
        // applied is dropped.
        w.closeAppMenu();
        w.openAppMenu(MenuSettingsPage);
    }

private slots:
    void init()
    {
        resetFixture();
        {
            // The first window is destroyed at the end of this scope, leaving only the files of a
            // first start. The clear that follows discards the texts and beeps it recorded.
            auto first = start(); // writes the data files of a first start
        }
        m_ui.clear();
    }

    void pagesCarryTheirNames()
    {
        auto w = start();
        w->openAppMenu(MenuSettingsPage); // the pages are built when first opened
        for (const char* name : {"AppMenuPage_Shapka", "AppMenuPage_Menu", "AppMenuPage_Zav", "AppMenuPage_MenTr",
                                 "AppMenuPageNastr", "PageControlNastr", "TabSheetOsn", "TabSheetVid", "TabSheetBD"})
            QVERIFY2(w->findChild<QWidget*>(QLatin1String(name)), name);
        // Every control the settings table names is on a page.
        for (const SettingDef& def : settingsTable())
            for (QLatin1StringView c : {def.control, def.control2})
                if (!c.isEmpty())
                    QVERIFY2(w->settingsPages()->control(QString(c)), c.data());
        // The settings tab control opens on its first tab.
        QCOMPARE(ctl<QTabWidget>(*w, "PageControlNastr")->currentIndex(), 0);
        // Tab captions are centred with CenterPad to a width of 15.
        QCOMPARE(ctl<QTabWidget>(*w, "PageControlNastr")->tabText(0), CenterPad(QStringLiteral("Основные"), 15));
        QCOMPARE(ctl<QComboBox>(*w, "OfficeComboBox_lang")->count(), comboLanguages().size());
        QVERIFY(!ctl<QComboBox>(*w, "OfficeComboBox_lang")->itemIcon(0).isNull());
        // Both controls are bound to settings, so neither may appear among the window's unbound
        // controls.
        QVERIFY(!w->unboundControls().contains(QStringLiteral("CheckBox01")));
        QVERIFY(!w->unboundControls().contains(QStringLiteral("ListView_BD")));
    }

    void closingWithoutApplyDiscardsEdits()
    {
        auto w = start();
        w->openAppMenu(MenuPage);
        auto* borders = ctl<QCheckBox>(*w, "CheckBox10");
        QVERIFY(!borders->isChecked());
        // The check box and the line edit are changed but never applied.
        borders->setChecked(true);
        ctl<QLineEdit>(*w, "Edit_MenuS")->setText(QStringLiteral("Карта"));
        w->openAppMenu(MenuClosingPage); // moving between pages keeps the edits
        QVERIFY(borders->isChecked());
        // After reopening, both controls show cfg again: the box is off, the text is back to
        // "МЕНЮ", and cfg itself never changed.
        reopenMenu(*w);
        QVERIFY(!borders->isChecked());
        QCOMPARE(ctl<QLineEdit>(*w, "Edit_MenuS")->text(), QStringLiteral("МЕНЮ"));
        QVERIFY(!w->data().cfg.MenuBorders);
    }

    void applyRoundsMoneyInTens()
    {
        auto w = start();
        w->openAppMenu(MenuSettingsPage);
        // The fourth rounding radio button maps to RoundMode 4 once applied.
        ctl<QRadioButton>(*w, "RadioBoxO4")->setChecked(true);
        m_ui.clear();
        menuCommand(*w, MenuApply);
        QCOMPARE(w->data().cfg.RoundMode, quint8(4));
        // Apply only changes the data in memory and marks it modified; writing the files is Save's
        // job.
        QVERIFY(w->data().saveState.isModified());
        // Apply confirms itself with a single information beep.
        QCOMPARE(m_ui.beeps, QList<Cue>{Cue::Information});
        // Mode 4 rounds to tens: 1234.56 gives 1230.
        QCOMPARE(RoundMoney(1234.56, w->data().cfg.RoundMode, UserLocale::comma()), 1230.0);
        QVERIFY(FormatMoney(1234.56, w->data().cfg.RoundMode, UserLocale::comma()).endsWith(QLatin1Char('0')));
    }

    // The discount is money-rounded, so the total must follow a rounding mode the user applies,
    // without waiting for a line to change.
    void applyingRoundModeRecomputesTotal()
    {
        auto w = start();
        // One type holding one dish priced 101, so a single line makes the whole requisition.
        AListTip tip;
        tip.Tip_Isp = true;
        tip.Naim_Tip = QStringLiteral("Супы");
        AListBl soup;
        soup.ID = 1;
        soup.Naim_Bl = QStringLiteral("Борщ");
        soup.Cena = 101;
        tip.Bludi = {soup};
        w->data().catalogue.editTipList() = {tip};
        w->closeAppMenu();
        // Mouse clicks need the window shown and exposed.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTabBar* ribbon = ctl<QTabWidget>(*w, "Ribbon1")->tabBar();
        QTest::mouseClick(ribbon, Qt::LeftButton, {}, ribbon->tabRect(PageRequisition).center());
        QCOMPARE(w->activePage(), int(PageRequisition));
        auto* page = w->findChild<RequisitionPage*>(QStringLiteral("RibbonPage_MenTr"));
        QTreeWidget* dishes = page->dishList();
        // A double-click on the part of the row the narrow list shows.
        const QPoint dish =
            dishes->visualItemRect(dishes->topLevelItem(0)).intersected(dishes->viewport()->rect()).center();
        // A single click selects the dish, and the double-click adds it as a line.
        QTest::mouseClick(dishes->viewport(), Qt::LeftButton, {}, dish);
        QTest::mouseDClick(dishes->viewport(), Qt::LeftButton, {}, dish);
        QCOMPARE(w->data().current.curLines().size(), 1);
        // 50 % off 101 in kopecks: 50.50 off, 50.50 to pay.
        QTableView* lines = page->lineList();
        LineListModel* model = page->lineModel();
        // Clicking column 1 of row 0 focuses the line table; two Down presses move the current
        // cell to row 2, where column 4 holds the discount.
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualRect(model->index(0, 1)).center());
        QTest::keyClick(lines, Qt::Key_Down);
        QTest::keyClick(lines, Qt::Key_Down);
        m_ui.inputs.enqueue(QStringLiteral("50"));
        // Return on that row asks for a value, taken from the queued input: 50 percent.
        QTest::keyClick(lines, Qt::Key_Return);
        // Row 2 holds the discount and row 4 the sum to pay, both in column 4.
        QCOMPARE(model->index(2, 4).data().toString(), QStringLiteral("50.50"));
        QCOMPARE(model->index(4, 4).data().toString(), QStringLiteral("50.50"));

        // Whole roubles: 51 off, so 50 to pay, not the old total rounded to 51.
        QTest::mouseClick(ctl<QToolButton>(*w, "AppButton"), Qt::LeftButton);
        auto* menu = ctl<QListWidget>(*w, "AppMenu1");
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {},
                          menu->visualItemRect(menu->item(MenuSettingsPage)).center());
        auto* wholeRoubles = ctl<QRadioButton>(*w, "RadioBoxO3");
        // The radio button sits inside the scrolling menu, so it is scrolled into view before it
        // is clicked.
        ctl<QScrollArea>(*w, "AppMenuScroll")->ensureWidgetVisible(wholeRoubles);
        QTest::mouseClick(wholeRoubles, Qt::LeftButton, {}, QPoint(6, wholeRoubles->height() / 2)); // its circle
        QVERIFY(wholeRoubles->isChecked());
        // Apply is chosen by clicking its row in the menu, as a user would.
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, menu->visualItemRect(menu->item(MenuApply)).center());
        QCOMPARE(w->data().cfg.RoundMode, quint8(3));
        QTest::mouseClick(ctl<QToolButton>(*w, "AppMenuClose"), Qt::LeftButton);
        // The line values are read right after the menu closes, with no edit to any line since
        // Apply.
        QCOMPARE(model->index(2, 4).data().toString(), QStringLiteral("51"));
        QCOMPARE(model->index(4, 4).data().toString(), QStringLiteral("50"));
        // The stored requisition total follows the shown total, 101 − 51 = 50.
        QCOMPARE(w->data().current.curMty().STOIM, 50.0);
    }

    void shortServerAddressWarnsButOtherValuesStay()
    {
        auto w = start();
        const QString title = w->windowTitle();
        w->openAppMenu(MenuSettingsPage);
        // An address of only blanks is the short address this test applies.
        ctl<QLineEdit>(*w, "Edit_IPServer")->setText(QStringLiteral("  "));
        ctl<QCheckBox>(*w, "IspolZvuk")->setChecked(false);
        ctl<QLineEdit>(*w, "Edit4")->setText(QStringLiteral("Кафе"));
        ctl<QSpinBox>(*w, "SpinEdit_Portt")->setValue(999);
        m_ui.clear();
        menuCommand(*w, MenuApply);
        // A single message, the bad-address text, is shown.
        QCOMPARE(m_ui.shownTexts(), QStringList{w->language().UiText(apptext::BadServerAddress)});
        // The sound switch and the name are applied despite the message.
        QVERIFY(!w->data().cfg.SoundsOn);
        QCOMPARE(w->data().cfg.EstName, QStringLiteral("Кафе"));
        // The port stays 3050: the 999 typed beside the bad address is not taken.
        QCOMPARE(w->data().cfg.ServerPort, 3050);
        // The title does not change on this Apply, although the name did.
        QCOMPARE(w->windowTitle(), title);

        ctl<QLineEdit>(*w, "Edit_IPServer")->setText(QStringLiteral("10.0.0.1"));
        m_ui.clear();
        // With a valid address, Apply shows no message and takes the port.
        menuCommand(*w, MenuApply);
        QVERIFY(m_ui.boxes.isEmpty());
        QCOMPARE(w->windowTitle(), QStringLiteral(" Pavrel 2.10 - Кафе"));
        QCOMPARE(w->data().cfg.ServerPort, 999);
    }

    void unreadableCurrencyRateGivesOne()
    {
        auto w = start();
        w->openAppMenu(MenuPage);
        // Text that is no number gives a rate of 1.
        ctl<QLineEdit>(*w, "Edit1")->setText(QStringLiteral("abc"));
        menuCommand(*w, MenuApply);
        QCOMPARE(w->data().cfg.MenuCurrency2Rate, 1.0);
        // A comma decimal is read: "1,5" gives 1.5.
        ctl<QLineEdit>(*w, "Edit1")->setText(QStringLiteral("1,5"));
        menuCommand(*w, MenuApply);
        QCOMPARE(w->data().cfg.MenuCurrency2Rate, 1.5);
    }

    void chosenFontChangesOnlyItsSlotWhenApplied()
    {
        auto w = start();
        const auto stored = w->data().cfg.FontSlots;
        // The runner sets a 14-point italic, underlined font on the dialog and accepts it without
        // showing it.
        w->setDialogRunner([](QDialog& d) {
            auto& fd = dynamic_cast<QFontDialog&>(d);
            QFont f(QStringLiteral("DejaVu Sans"), 14);
            f.setItalic(true);
            f.setUnderline(true);
            fd.setCurrentFont(f);
            static_cast<QDialog&>(fd).done(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
        w->openAppMenu(MenuHeaderPage);
        // This button edits font slot 10, as the checks below show.
        QTest::mouseClick(ctl<QPushButton>(*w, "Button01"), Qt::LeftButton);
        QVERIFY(w->data().cfg.FontSlots == stored); // nothing before applying
        reopenMenu(*w);
        QVERIFY(w->settingsPages()->pending() == stored); // a reopened menu forgets the choice

        // Chosen again on the reopened menu, this time followed by Apply.
        QTest::mouseClick(ctl<QPushButton>(*w, "Button01"), Qt::LeftButton);
        menuCommand(*w, MenuApply);
        const FontSlot& slot = w->data().cfg.FontSlots[10];
        QCOMPARE(slot.Size, 14);
        QCOMPARE(slot.StyleBits, quint8(StyleItalic | StyleUnderline));
        QVERIFY(!slot.Name.isEmpty());
        // Every other slot keeps its stored value.
        for (int i = 0; i < kFontSlotCount; ++i)
            if (i != 10)
                QVERIFY(w->data().cfg.FontSlots[i] == stored[i]);

        // A cancelled dialog changes nothing.
        w->setDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
        // Button1 edits slot 0; after a cancelled dialog its pending value is the stored one.
        QTest::mouseClick(ctl<QPushButton>(*w, "Button1"), Qt::LeftButton);
        QVERIFY(w->settingsPages()->pending()[0] == stored[0]);
    }

    // Choosing a style puts it into the menu pages' controls, to be applied like any edit; the
    // thumbnail of the first sheet follows the controls, and so does the chooser.
    void menuStyleChooser()
    {
        auto w = start();
        w->data().catalogue.editTipList() = sample::catalogue(3, 8, 3, 7);
        w->openAppMenu(MenuPage);
        auto* chooser = ctl<QComboBox>(*w, "ComboBox_MenuStyle");
        auto* thumbnail = ctl<QLabel>(*w, "Image_MenuStyle");
        // The chooser opens on the default settings; row 0 is the user's own settings.
        QCOMPARE(chooser->currentText(), QStringLiteral("Настройки по умолчанию"));
        QCOMPARE(chooser->itemText(0), QStringLiteral("Свои настройки"));
        QVERIFY(!thumbnail->pixmap().isNull());
        const QImage standard = thumbnail->pixmap().toImage();

        // Home then one Down selects row 1, the banquet preset.
        QTest::keyClick(chooser, Qt::Key_Home);
        QTest::keyClick(chooser, Qt::Key_Down);
        QCOMPARE(chooser->currentText(), QStringLiteral("Классический банкет"));
        const MenuStyle& banquet = *findMenuStylePreset(QStringLiteral("banquet"));
        // Choosing the preset fills the page controls and the pending fonts from its values.
        QCOMPARE(ctl<QSpinBox>(*w, "SpinEdit_LefOtst")->value(), banquet.values.MenuLeftIndent);
        QCOMPARE(ctl<QCheckBox>(*w, "CheckBox11")->isChecked(), true);
        QCOMPARE(ctl<QCheckBox>(*w, "CheckBox6")->isChecked(), false);
        QCOMPARE(ctl<QComboBox>(*w, "ComboBox1")->currentIndex(), 1);
        QCOMPARE(w->settingsPages()->pending()[0].Name, QStringLiteral("Georgia"));
        // cfg keeps its indent of 18 until Apply.
        QCOMPARE(w->data().cfg.MenuLeftIndent, 18); // nothing before applying
        // Polled, since the thumbnail may be redrawn only after the event loop runs.
        QTRY_VERIFY(thumbnail->pixmap().toImage() != standard);

        menuCommand(*w, MenuApply);
        QVERIFY(matchesMenuStyle(banquet, w->data().cfg));
        // A style leaves the name of the business as it was.
        QCOMPARE(w->data().cfg.EstName, Settings().EstName);

        // An edit of the look leaves the style: the chooser says the settings are the user's own.
        const QImage styled = thumbnail->pixmap().toImage();
        // Any click on a look control moves the chooser back to row 0.
        QTest::mouseClick(ctl<QCheckBox>(*w, "CheckBox10"), Qt::LeftButton);
        QTRY_COMPARE(chooser->currentIndex(), 0);
        QTRY_VERIFY(thumbnail->pixmap().toImage() != styled);
    }

    // A style exported to a file comes back whole; a damaged file is refused with a message and
    // changes nothing.
    void menuStyleExportImport()
    {
        auto w = start();
        w->openAppMenu(MenuPage);
        auto* chooser = ctl<QComboBox>(*w, "ComboBox_MenuStyle");
        // Home and two Down presses select row 2, the cafe preset.
        QTest::keyClick(chooser, Qt::Key_Home);
        QTest::keyClick(chooser, Qt::Key_Down);
        QTest::keyClick(chooser, Qt::Key_Down);
        QCOMPARE(chooser->currentText(), QStringLiteral("Современное кафе"));
        QTemporaryDir dir;
        const QString exported = dir.filePath(QStringLiteral("cafe.pmstyle"));
        // Queued as the file name the export asks for.
        m_ui.files.enqueue(exported);
        QTest::mouseClick(ctl<QPushButton>(*w, "Button_ExportMenuStyle"), Qt::LeftButton);
        QVERIFY(QFile::exists(exported));

        // End selects the last row, the default settings, whose name column width shows 180.
        QTest::keyClick(chooser, Qt::Key_End); // the default settings
        QCOMPARE(ctl<QSpinBox>(*w, "SpinEdit91")->value(), 180);
        const auto pendingBefore = w->settingsPages()->pending();
        const QString bad = dir.filePath(QStringLiteral("bad.pmstyle"));
        QFile damaged(bad);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        QFile good(exported);
        QVERIFY(good.open(QIODevice::ReadOnly));
        // The cafe style writes 230 for this field; the copy with 999 is one the import must
        // refuse.
        damaged.write(good.readAll().replace("\"MenuColWidthName\": 230", "\"MenuColWidthName\": 999"));
        damaged.close();
        m_ui.files.enqueue(bad);
        m_ui.boxes.clear();
        QTest::mouseClick(ctl<QPushButton>(*w, "Button_ImportMenuStyle"), Qt::LeftButton);
        // One message, which names both the refusal and the field at fault.
        QCOMPARE(m_ui.boxes.size(), 1);
        QVERIFY2(m_ui.boxes[0].text.contains(QStringLiteral("Файл не является стилем меню или повреждён")),
                 qPrintable(m_ui.boxes[0].text));
        QVERIFY(m_ui.boxes[0].text.contains(QStringLiteral("MenuColWidthName")));
        // The refused import leaves the controls, the pending fonts and the saved-styles file
        // untouched.
        QCOMPARE(ctl<QSpinBox>(*w, "SpinEdit91")->value(), 180);
        QVERIFY(w->settingsPages()->pending() == pendingBefore);
        QVERIFY(!QFile::exists(programFile(kMenuStylesFile)));

        // Importing the intact export fills the controls with the cafe values.
        m_ui.files.enqueue(exported);
        QTest::mouseClick(ctl<QPushButton>(*w, "Button_ImportMenuStyle"), Qt::LeftButton);
        const MenuStyle& cafe = *findMenuStylePreset(QStringLiteral("cafe"));
        QCOMPARE(ctl<QSpinBox>(*w, "SpinEdit91")->value(), cafe.values.MenuColWidthName);
        QCOMPARE(w->settingsPages()->pending()[2], cafe.values.FontSlots[2]);
        menuCommand(*w, MenuApply);
        QVERIFY(matchesMenuStyle(cafe, w->data().cfg));
        // The imported style is kept with the user's own and offered from now on.
        QString error;
        const QList<MenuStyle> saved = readSavedMenuStyles(m_program->path(), &error);
        // Importing stores the style in the program folder, so exactly one saved style exists.
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved[0].name, QStringLiteral("Современное кафе"));
        QCOMPARE(chooser->count(), 1 + int(menuStylePresets().size()) + 1);
    }

    void menuDatesAreOffAfterRestart()
    {
        {
            auto w = start();
            w->openAppMenu(MenuClosingPage);
            auto* dates = ctl<QCheckBox>(*w, "CheckBox3");
            // Switching the dates on enables the date field, which shows the fixture clock's date.
            dates->setChecked(true);
            QVERIFY(ctl<QDateEdit>(*w, "DateEdit1")->isEnabled());
            QCOMPARE(ctl<QDateEdit>(*w, "DateEdit1")->date(), QDate(2026, 12, 14));
            // MenuSave writes the switch as on.
            menuCommand(*w, MenuSave);
            QVERIFY(w->data().cfg.MenuDatesOn);
        }
        auto again = start();
        // After a restart the dates are off, and so is their check box, with the date field
        // disabled.
        QVERIFY(!again->data().cfg.MenuDatesOn);
        again->openAppMenu(MenuClosingPage);
        QVERIFY(!ctl<QCheckBox>(*again, "CheckBox3")->isChecked());
        QVERIFY(!ctl<QDateEdit>(*again, "DateEdit1")->isEnabled());
    }

    void dependentControls_data()
    {
        // One row per enabling rule, named after its check box.
        QTest::addColumn<QString>("check");
        for (const EnablingRule& rule : enablingRules())
            QTest::newRow(rule.check.data()) << QString(rule.check);
    }
    void dependentControls()
    {
        QFETCH(QString, check);
        auto w = start();
        w->openAppMenu(MenuSettingsPage);
        const EnablingRule* rule = nullptr;
        // The rule is found again by its check box name from the data row.
        for (const EnablingRule& r : enablingRules())
            if (r.check == check)
                rule = &r;
        auto* box = w->findChild<QCheckBox*>(check);
        QVERIFY(box);
        // On, off, on tests both directions. A rule's dependents are enabled when the box state
        // differs from whileUnchecked; for a rule with whileUnchecked set, an unchecked box
        // enables them.
        for (bool on : {true, false, true}) {
            box->setChecked(on); // a click
            for (QLatin1StringView d : rule->dependents)
                QCOMPARE(w->settingsPages()->control(QString(d))->isEnabled(), on != rule->whileUnchecked);
        }
        // Showing the values runs the rule too.
        const SettingDef* def = findSettingByControl(QLatin1StringView(check.toLatin1()));
        QVERIFY(def);
        bool Settings::*member = std::get<bool Settings::*>(def->member);
        for (bool on : {false, true}) {
            // cfg is changed directly, and reopening the menu shows it, which must run the same
            // rule.
            w->data().cfg.*member = on;
            reopenMenu(*w);
            for (QLatin1StringView d : rule->dependents)
                QCOMPARE(w->settingsPages()->control(QString(d))->isEnabled(), on != rule->whileUnchecked);
        }
    }

    void databaseTabInLocalMode()
    {
        auto w = start();
        w->openAppMenu(MenuSettingsPage);
        // A first start is in local mode, the network radio button is disabled, and so is every
        // database tab control.
        QVERIFY(ctl<QRadioButton>(*w, "RadioBox_Local")->isChecked());
        QVERIFY(!ctl<QRadioButton>(*w, "RadioBox_Seti")->isEnabled());
        for (const QString& name : databaseTabControls())
            QVERIFY2(!w->settingsPages()->control(name)->isEnabled(), qPrintable(name));
        QVERIFY(!ctl<QWidget>(*w, "Button_ProvSoed")->isEnabled());
        QVERIFY(!ctl<QWidget>(*w, "SpinEdit_VestiLogD")->isEnabled());
        auto* view = ctl<QTreeView>(*w, "ListView_BD");
        QCOMPARE(view->model()->rowCount(), 0);
        QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), w->language().UiText(apptext::CompanyName));
        // The tester watches the model for the rest of the test and reports through QtTest, so the
        // reload after the append must send consistent model signals.
        QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The new row's name shows in column 1.
        w->data().editZavedList().append({4, QStringLiteral("Зал")});
        static_cast<ZavedListModel*>(view->model())->reload();
        QCOMPARE(view->model()->rowCount(), 1);
        QCOMPARE(view->model()->index(0, 1).data().toString(), QStringLiteral("Зал"));
    }

    void serverModeFromStoredSettings()
    {
        {
            auto w = start();
            // Network mode 2 is saved, and the next start reads it.
            w->data().cfg.NetworkMode = 2;
            w->saveAll();
        }
        auto w = start();
        QCOMPARE(w->data().cfg.NetworkMode, quint8(2));
        // The catalogue is read-only.
        for (const QString& name : catalogueCommands())
            for (QObject* o : w->findChildren<QObject*>(name)) {
                if (auto* a = qobject_cast<QAction*>(o))
                    QVERIFY2(!a->isEnabled(), qPrintable(name));
                else if (auto* wd = qobject_cast<QWidget*>(o))
                    QVERIFY2(!wd->isEnabled(), qPrintable(name));
            }
        w->openAppMenu(MenuSettingsPage);
        QVERIFY(ctl<QRadioButton>(*w, "RadioBox_Seti")->isChecked());
        QVERIFY(ctl<QWidget>(*w, "Edit_IPServer")->isEnabled());
        QVERIFY(ctl<QWidget>(*w, "Button_ProvSoed")->isEnabled());
        QVERIFY(!ctl<QWidget>(*w, "SpinEdit_VestiLogD")->isEnabled());
        // The log-days field is enabled only when logging is on and network mode is chosen; going
        // back to local disables it and the address again.
        ctl<QCheckBox>(*w, "CheckBox_VestiLog")->setChecked(true);
        QVERIFY(ctl<QWidget>(*w, "SpinEdit_VestiLogD")->isEnabled());
        ctl<QRadioButton>(*w, "RadioBox_Local")->setChecked(true);
        QVERIFY(!ctl<QWidget>(*w, "SpinEdit_VestiLogD")->isEnabled());
        QVERIFY(!ctl<QWidget>(*w, "Edit_IPServer")->isEnabled());
    }

    void databaseFileChoice()
    {
        auto w = start();
        w->openAppMenu(MenuSettingsPage);
        auto* field = ctl<QLineEdit>(*w, "Edit_FileBD");
        QFile inside(programFile(QStringLiteral("base.gdb")));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.close();
        m_ui.files.enqueue(inside.fileName());
        QTest::mouseClick(ctl<QWidget>(*w, "Button_FileBD"), Qt::LeftButton);
        // The button is disabled in the local mode; the choice itself still works when run.
        w->settingsPages()->chooseDbFile();
        // A file inside the program folder is shown by its bare name, and the open dialog gets the
        // database title.
        QCOMPARE(field->text(), QStringLiteral("base.gdb"));
        QCOMPARE(m_ui.fileTitles.last(), w->language().UiText(apptext::OpenDatabaseFile));

        // Neither a cancelled dialog nor a file that does not exist changes the field.
        m_ui.files.enqueue(std::nullopt); // cancelled: the start folder is no file
        w->settingsPages()->chooseDbFile();
        QCOMPARE(field->text(), QStringLiteral("base.gdb"));
        m_ui.files.enqueue(programFile(QStringLiteral("missing.gdb")));
        w->settingsPages()->chooseDbFile();
        QCOMPARE(field->text(), QStringLiteral("base.gdb"));

        QTemporaryDir other;
        const QString outside = QDir(other.path()).filePath(QStringLiteral("x.gdb"));
        QFile f(outside);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        m_ui.files.enqueue(outside);
        w->settingsPages()->chooseDbFile();
        // A file outside the program folder is shown with its full path in native separators.
        QCOMPARE(field->text(), QDir::toNativeSeparators(outside));
    }

    void skinChoice()
    {
        auto w = start();
        int shown = -1;
        int preset = -1;
        w->setDialogRunner([&](QDialog& d) {
            auto& skins = dynamic_cast<SkinDialog&>(d);
            shown = skins.list()->count();
            // The dialog lists every skin and opens with row 6 chosen.
            preset = skins.chosen();
            skins.list()->setCurrentRow(3);
            return int(QDialog::Accepted);
        });
        w->openAppMenu(MenuSettingsPage);
        QTest::mouseClick(ctl<QWidget>(*w, "Button_Skin"), Qt::LeftButton);
        QCOMPARE(shown, kSkinCount);
        QCOMPARE(preset, 6);
        // An accepted choice is stored and changes the application palette at once, with no Apply.
        QCOMPARE(w->data().cfg.SkinIndex, 3);
        QCOMPARE(QApplication::palette().color(QPalette::Window), skinPalette(3).color(QPalette::Window));
        w->setDialogRunner([](QDialog& d) {
            dynamic_cast<SkinDialog&>(d).list()->setCurrentRow(9);
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(ctl<QWidget>(*w, "Button_Skin"), Qt::LeftButton);
        // A rejected dialog keeps skin 3, whichever row was selected.
        QCOMPARE(w->data().cfg.SkinIndex, 3);
    }

    void colourButtonTakesEffectOnApply()
    {
        auto w = start();
        w->setDialogRunner([](QDialog& d) {
            auto& cd = dynamic_cast<QColorDialog&>(d);
            cd.setCurrentColor(QColor(1, 2, 3));
            static_cast<QDialog&>(cd).done(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
        w->openAppMenu(MenuSettingsPage);
        QTest::mouseClick(ctl<QWidget>(*w, "ColorButton_K"), Qt::LeftButton);
        // The chosen colour stays on the button; cfg keeps the previous colour until Apply.
        QCOMPARE(w->data().cfg.KitchenColor, rgbColour(255, 153, 204));
        menuCommand(*w, MenuApply);
        QCOMPARE(w->data().cfg.KitchenColor, rgbColour(1, 2, 3));
    }

    void listFontIsTakenAtOnce()
    {
        auto w = start();
        w->setDialogRunner([](QDialog& d) {
            auto& fd = dynamic_cast<QFontDialog&>(d);
            QFont f(QStringLiteral("DejaVu Sans"), 12);
            f.setItalic(true);
            f.setStrikeOut(true);
            fd.setCurrentFont(f);
            static_cast<QDialog&>(fd).done(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
        w->openAppMenu(MenuSettingsPage);
        // The default list font is switched off before the list font button is used.
        ctl<QCheckBox>(*w, "CheckBox_IspFontUmolt")->setChecked(false);
        const TFon dishFont = w->data().cfg.DishListFont;
        m_ui.clear();
        QTest::mouseClick(ctl<QWidget>(*w, "ButtonShrTipBl"), Qt::LeftButton);
        // The type list font is taken into cfg at once with one beep, while the dish list font
        // stays as it was.
        const TFon& f = w->data().cfg.TypeListFont;
        QCOMPARE(f.Si, 12);
        QCOMPARE(f.St, quint8(StyleItalic | StyleStrikeOut));
        QVERIFY(!f.Na.isEmpty());
        QCOMPARE(m_ui.beeps.size(), 1);
        QVERIFY(w->data().cfg.DishListFont == dishFont);
        menuCommand(*w, MenuApply);
        // Apply then stores the unchecked default-font switch, and the type font keeps size 12.
        QVERIFY(!w->data().cfg.UseDefaultListFont);
        QCOMPARE(w->data().cfg.TypeListFont.Si, 12);
    }

    void welcomePictureAndPrinter()
    {
        auto w = start();
        w->openAppMenu(MenuSettingsPage);
        auto* field = ctl<QLineEdit>(*w, "Edit_FotoPriv");
        const QString picture = programFile(QStringLiteral("w.png"));
        m_ui.files.enqueue(picture);
        QTest::mouseClick(ctl<QWidget>(*w, "Button_FotoPriv"), Qt::LeftButton);
        // The picture chosen is shown with its full path.
        QCOMPARE(field->text(), picture);
        m_ui.files.enqueue(std::nullopt);
        QTest::mouseClick(ctl<QWidget>(*w, "Button_FotoPriv"), Qt::LeftButton);
        // A cancelled choice clears the picture field.
        QVERIFY(field->text().isEmpty());

        w->data().cfg.PrinterName = QStringLiteral("Kitchen");
        w->setDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
        QTest::mouseClick(ctl<QWidget>(*w, "Button_Printer"), Qt::LeftButton);
        // A cancelled printer dialog keeps the printer name.
        QCOMPARE(w->data().cfg.PrinterName, QStringLiteral("Kitchen"));
    }

    void hintsFollowTheSetting()
    {
        auto w = start();
        auto* label = ctl<QWidget>(*w, "ButtonLabel_Priv1");
        QVERIFY(!label->toolTip().isEmpty());
        QVERIFY(!w->hintSwitch()->suppresses(label));
        w->openAppMenu(MenuSettingsPage);
        ctl<QCheckBox>(*w, "PokazHint")->setChecked(false);
        menuCommand(*w, MenuApply);
        // Once hints are switched off and applied, the hint switch suppresses the label's tooltip.
        QVERIFY(w->hintSwitch()->suppresses(label));
        QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), label->mapToGlobal(QPoint(1, 1)));
        // The filter returns true for the tooltip event, so the event is consumed before the label
        // can show its hint.
        QVERIFY(static_cast<QObject*>(w->hintSwitch())->eventFilter(label, &tip));
    }

private:
    // Sets the control of a setting to a value other than the one it shows; false when the test
    // knows no way to change that kind of control.
    bool moveValue(TAForm1& w, const SettingDef& def, QWidget* c, QWidget* other) const
    {
        // Named settings get values the start-up keeps: rounding mode 5, the language item with
        // data 1, the test files, and a rate of 2.5. For a radio pair, the other button is checked
        // when this one is checked, otherwise this one. A spin box goes to its maximum, or to its
        // minimum when already at the maximum. An editable combo gets "₽", and any other combo
        // index 2, or its last index when it has fewer than three items.
        const QString name(def.name);
        if (name == QLatin1String("RoundMode"))
            ctl<QRadioButton>(w, "RadioBoxO5")->setChecked(true);
        else if (name == QLatin1String("LangIndex"))
            qobject_cast<QComboBox*>(c)->setCurrentIndex(qobject_cast<QComboBox*>(c)->findData(1));
        else if (name == QLatin1String("LangFile"))
            qobject_cast<QLineEdit*>(c)->setText(QStringLiteral("my.lng"));
        else if (name == QLatin1String("WelcomePhotoFile"))
            qobject_cast<QLineEdit*>(c)->setText(programFile(QStringLiteral("w.png")));
        else if (name == QLatin1String("ProdListTemplate") || name == QLatin1String("MtTemplate") ||
                 name == QLatin1String("MenuTemplate"))
            qobject_cast<QLineEdit*>(c)->setText(name == QLatin1String("MtTemplate")     ? QStringLiteral("t1.fr3")
                                                 : name == QLatin1String("MenuTemplate") ? QStringLiteral("t2.fr3")
                                                                                         : QStringLiteral("t3.fr3"));
        else if (name == QLatin1String("MenuCurrency2Rate"))
            qobject_cast<QLineEdit*>(c)->setText(QStringLiteral("2,5"));
        else if (auto* r = qobject_cast<QRadioButton*>(other); r && qobject_cast<QRadioButton*>(c)->isChecked())
            r->setChecked(true);
        else if (auto* r2 = qobject_cast<QRadioButton*>(c))
            r2->setChecked(true);
        else if (auto* b = qobject_cast<QCheckBox*>(c))
            b->setChecked(!b->isChecked());
        else if (auto* s = qobject_cast<QSpinBox*>(c))
            s->setValue(s->value() == s->maximum() ? s->minimum() : s->maximum());
        else if (auto* cb = qobject_cast<ColourButton*>(c))
            cb->setValue(0x123456);
        else if (auto* combo = qobject_cast<QComboBox*>(c); combo && combo->isEditable())
            combo->setCurrentText(QStringLiteral("₽"));
        else if (auto* combo2 = qobject_cast<QComboBox*>(c))
            combo2->setCurrentIndex(combo2->count() > 2 ? 2 : combo2->count() - 1);
        else if (auto* e = qobject_cast<QLineEdit*>(c))
            e->setText(QStringLiteral("Т ") + name);
        else
            return false; // no way to change it
        // Reaching this line means one branch changed the control.
        return true;
    }

    // Whether a setting holds the same value in both.
    static bool sameValue(const SettingDef& def, const Settings& a, const Settings& b)
    {
        // A setting with no member, std::monostate, counts as equal; any other compares the field
        // that the member pointer names.
        return std::visit(
            [&](auto m) {
                if constexpr (std::is_same_v<decltype(m), std::monostate>)
                    return true;
                else
                    return a.*m == b.*m;
            },
            def.member);
    }

private slots:
    // Every value a page edits survives Применить, Сохранить and a restart.
    void everySettingSurvivesSaveAndRestart()
    {
        // Files that the start-up keeps only when they can be opened.
        QImage(4, 4, QImage::Format_RGB32).save(programFile(QStringLiteral("w.png")));
        // Three report template files that the start-up can open.
        for (const char* t : {"t1.fr3", "t2.fr3", "t3.fr3"}) {
            QFile f(programFile(QLatin1String(t)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<TfrxReport/>");
        }
        // A language file of built-in table 0, lines joined by CRLF, written as UTF-16 behind a
        // little-endian byte order mark.
        QFile lng(programFile(QStringLiteral("my.lng")));
        QVERIFY(lng.open(QIODevice::WriteOnly));
        const QString lngText = builtInTable(0).join(QStringLiteral("\r\n"));
        lng.write("\xff\xfe");
        lng.write(reinterpret_cast<const char*>(lngText.utf16()), lngText.size() * 2);
        lng.close();

        Settings expected;
        {
            auto w = start();
            w->openAppMenu(MenuSettingsPage);
            SettingsPages* p = w->settingsPages();
            const Settings defaults;
            // Every setting with a control is moved, and a failure names the setting.
            for (const SettingDef& def : settingsTable()) {
                if (def.control.isEmpty())
                    continue;
                QWidget* c = p->control(QString(def.control));
                QWidget* other = def.control2.isEmpty() ? nullptr : p->control(QString(def.control2));
                QVERIFY2(moveValue(*w, def, c, other), def.name.data());
            }
            // Apply then Save, so the moved values reach the files.
            menuCommand(*w, MenuApply);
            menuCommand(*w, MenuSave);
            expected = w->data().cfg;
            // Each moved value must differ from its default, or the restart check below would
            // prove nothing.
            for (const SettingDef& def : settingsTable()) {
                // The font list may hold a single family; the dates switch is on by default and
                // switched on here, it is checked after the restart.
                if (def.control.isEmpty() || def.name == QLatin1String("ReportFontIndex") ||
                    def.name == QLatin1String("MenuDatesOn"))
                    continue;
                QVERIFY2(!sameValue(def, expected, defaults), def.name.data()); // the test moved every value
            }
        }
        // A new window reads the saved files.
        auto again = start();
        const Settings& got = again->data().cfg;
        for (const SettingDef& def : settingsTable()) {
            if (def.control.isEmpty())
                continue;
            const QString name(def.name);
            if (name == QLatin1String("MenuDatesOn")) {
                QVERIFY(!got.MenuDatesOn); // switched off at every start
                continue;
            }
            // Every other setting must come back as saved.
            QVERIFY2(sameValue(def, expected, got), def.name.data());
        }
        // Spot checks: "2,5" gives 2.5, the fifth rounding button gives 5, and the moved network
        // radio pair gives mode 2.
        QCOMPARE(got.MenuCurrency2Rate, 2.5);
        QCOMPARE(got.RoundMode, quint8(5));
        QCOMPARE(got.NetworkMode, quint8(2));
    }
};

QTEST_MAIN(TestSettingsPages)
#include "tst_settingspages.moc"
