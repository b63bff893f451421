// The dialogs as a user drives them with mouse and keys: the dish editor and its price, the
// separately added line, message and input boxes, font slot colours, the save confirmation.

#include "app/apptexts.h"
#include "app/cataloguepage.h"
#include "app/dishdialog.h"
#include "app/mainwindow.h"
#include "app/orderdialog.h"
#include "app/qtuiport.h"
#include "app/requisitionpage.h"
#include "app/settingspages.h"
#include "app/welcomedialog.h"
#include "catalogue/cataloguetexts.h"
#include "common/format.h"
#include "dialogsteps.h"
#include "windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QQueue>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace pavrel;

namespace {

using pavrel::testsupport::child;
using pavrel::testsupport::DialogStep;

// Clicks at the centre of the widget's own rect, so the press lands inside a button or field
// whatever its size, with no keyboard modifiers held.
void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Types any text key by key (QTest::keyClicks takes Latin-1 only).
void type(QWidget* w, const QString& text)
{
    // Each QChar goes as the text of its own key click with Key_unknown as the code, so Cyrillic
    // letters and marks such as «» reach the widget as typed text rather than as key codes.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Replaces a field's text as a user does: select all, then type.
void retype(QLineEdit* field, const QString& text)
{
    // Focus has to come first so that Ctrl+A selects in this field; with everything selected, the
    // typing that follows replaces the old text instead of adding to it.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty string sends no keys and would leave the old text selected but still there,
    // so Delete is what actually clears the field.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        type(field, text);
}

// The modal window the port opened, once it is up; the check runs inside its event loop.
void whenModal(std::function<void(QWidget*)> check)
{
    // A zero-delay single shot runs only once the caller's code enters the event loop of the modal
    // box, so whenModal must be called before the call that opens the box.
    QTimer::singleShot(0, [check = std::move(check)] {
        QWidget* modal = QApplication::activeModalWidget();
        // QVERIFY returns from this lambda on failure, so nothing further is checked or clicked
        // when no modal window came up.
        QVERIFY(modal);
        QVERIFY(QTest::qWaitForWindowExposed(modal));
        check(modal);
        // A failure inside check returns from check alone, so this reject still closes a box the
        // check did not answer, and the modal call in the test can return.
        if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && dialog->isVisible())
            dialog->reject(); // a failed check must not leave the test waiting
    });
}

} // namespace

// Each test builds a main window through WindowFixture. Every dialog the window runs is passed to
// the runner set up in shown(), which hands it to the next step in m_dialogs. Message boxes are
// recorded in m_ui and not shown, unless a test makes its own QtUiPort.
class TestDialogs : public QObject, protected WindowFixture
{
    Q_OBJECT

    QQueue<DialogStep> m_dialogs;

    // Each dialog is shown, handed to the next queued step, hidden again, and reported with the
    // step's return value as its result. With an empty queue the runner rejects the dialog without
    // showing it. A step therefore runs with the dialog visible but without an exec loop of its
    // own, and drives it with QTest events.
    std::unique_ptr<TAForm1> shown(int page)
    {
        auto w = newWindow();
        w->setDialogRunner([this](QDialog& d) {
            if (m_dialogs.isEmpty())
                return int(QDialog::Rejected);
            d.show();
            if (!QTest::qWaitForWindowExposed(&d))
                qWarning("dialog not exposed");
            const int result = m_dialogs.dequeue()(d);
            d.hide();
            return result;
        });
        w->FormCreate();
        w->afterCreate();
        w->closeAppMenu();
        w->setActivePage(page);
        // The window gets a fixed size, so the positions of items that tests click on and the
        // geometry checks come out the same from run to run.
        w->resize(1000, 740);
        w->show();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("window not active");
        // Messages recorded while the window was starting are dropped, so m_ui.boxes afterwards
        // counts only what the test itself provokes.
        m_ui.clear();
        return w;
    }
    // A double click as the platform delivers it: press, release, then press as a double click.
    static void doubleClick(QTableView* view, int row)
    {
        // The point comes from the view's own visual rect for column 1 of the row, so it falls
        // inside that row's cell whatever the column widths.
        const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    static CataloguePage& catalogue(TAForm1& w)
    {
        // The catalogue page is looked up among the window's children by its object name.
        return *w.findChild<CataloguePage*>(QStringLiteral("RibbonPage_Bl"));
    }

private slots:
    void init()
    {
        // The fixture and the dialog queue are reset before every test, so steps left queued by a
        // failed test are not used up by the next one.
        resetFixture();
        m_dialogs.clear();
    }

    // The editor shows the stored price, not its rounding, and OK on it stores it unchanged.
    void editorKeepsTheStoredPrice_data()
    {
        QTest::addColumn<int>("roundMode");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("shown");
        // The expected text uses a comma as the decimal separator and drops trailing zeros, so
        // 350.5 shows as "350,5" and 150.0 as "150", whatever the rounding mode.
        QTest::newRow("whole roubles") << 3 << 350.5 << QStringLiteral("350,5");
        QTest::newRow("hundreds") << 5 << 150.0 << QStringLiteral("150");
        QTest::newRow("thousands") << 6 << 450.0 << QStringLiteral("450");
        QTest::newRow("kopecks") << 1 << 12.345 << QStringLiteral("12,345");
    }
    void editorKeepsTheStoredPrice()
    {
        QFETCH(int, roundMode);
        QFETCH(double, price);
        QFETCH(QString, shown);
        auto w = this->shown(PageCatalogue);
        AppData& d = w->data();
        d.cfg.RoundMode = roundMode;
        // With warnings on, a zero-price question would be recorded in m_ui.boxes, and that is
        // what the empty-boxes check below relies on.
        d.cfg.ShowWarnings = true;
        AListBl dish;
        dish.Naim_Bl = QStringLiteral("Стейк");
        dish.Porciy = 300;
        dish.Cena = price;
        dish.Kart = std::make_shared<QList<AListKart>>();
        // The first type gets only this dish, so after refresh() row 0 of the dish view is this
        // dish.
        d.catalogue.editTipList()[0].Bludi = {dish};
        CataloguePage& page = catalogue(*w);
        page.refresh();
        QTableView* view = page.dishView();

        QString seen;
        // The step reads the price field before pressing OK and returns the result the click set.
        // It runs inside doubleClick below, so the captured reference to seen is still valid.
        m_dialogs.enqueue([&seen](QDialog& dlg) {
            seen = child<QLineEdit>(dlg, "Edit3")->text();
            click(child<QPushButton>(dlg, "Button_OK"));
            return dlg.result();
        });
        // By the time this returns, the runner has shown the editor, run the queued step and
        // hidden the editor again.
        doubleClick(view, 0);
        QCOMPARE(seen, shown);
        QCOMPARE(d.catalogue.editTipList()[0].Bludi[0].Cena, price);
        QVERIFY(m_ui.boxes.isEmpty()); // no zero-price question

        // A price the user types is taken as typed, whatever the rounding.
        m_dialogs.enqueue([](QDialog& dlg) {
            retype(child<QLineEdit>(dlg, "Edit3"), QStringLiteral("99,95"));
            // Return is sent to the dialog itself, and the stored 99.95 shows that it acts as OK.
            QTest::keyClick(&dlg, Qt::Key_Return);
            return dlg.result();
        });
        doubleClick(view, 0);
        QCOMPARE(d.catalogue.editTipList()[0].Bludi[0].Cena, 99.95);
    }

    // A price typed with its thousands grouped is taken; a group that is not three digits is
    // refused with a word and the stored price stays.
    void typedPriceWithGrouping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        // The first two rows group thousands with an ordinary blank and with a no-break space, and
        // are stored as 1234.5 and 12500. In the third row "34" is a two-digit group, so the text
        // is refused and the stored price stays 100.
        QTest::newRow("blank") << QStringLiteral("1 234,50") << 1234.5;
        QTest::newRow("no-break space") << QStringLiteral("12\u00a0500") << 12500.0;
        QTest::newRow("two-digit group") << QStringLiteral("12 34,5") << 100.0;
    }
    void typedPriceWithGrouping()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        auto w = this->shown(PageCatalogue);
        AppData& d = w->data();
        AListBl dish;
        dish.Naim_Bl = QStringLiteral("Банкетный сет");
        dish.Porciy = 1;
        dish.Cena = 100;
        dish.Kart = std::make_shared<QList<AListKart>>();
        d.catalogue.editTipList()[0].Bludi = {dish};
        CataloguePage& page = catalogue(*w);
        page.refresh();
        m_dialogs.enqueue([&typed](QDialog& dlg) {
            retype(child<QLineEdit>(dlg, "Edit3"), typed);
            QTest::keyClick(&dlg, Qt::Key_Return);
            // A refused price leaves the editor open after Return, so Cancel closes it and the
            // step can give back a result.
            if (dlg.isVisible())
                click(child<QPushButton>(dlg, "Button_Cansel"));
            return dlg.result();
        });
        doubleClick(page.dishView(), 0);
        QCOMPARE(d.catalogue.editTipList()[0].Bludi[0].Cena, stored);
        // A stored price still at 100 marks the refused row, which must have raised exactly one
        // message; an accepted price raises none.
        QCOMPARE(m_ui.boxes.size(), stored == 100.0 ? 1 : 0);
    }

    // The first start's welcome as a user fills it in: keys into the fields, a click on the
    // sample catalogue and on the start button; Esc closes it with nothing taken.
    void welcomeByKeys()
    {
        FirstStartForm form;
        form.caption = QStringLiteral("Добро пожаловать в программу Pavrel 2.10");
        form.start = QStringLiteral("Начать работу");
        form.cancel = QStringLiteral("Отмена");
        form.emptyCatalogue = QStringLiteral("Начать с пустого каталога блюд");
        form.sampleCatalogue = QStringLiteral("Загрузить пример каталога блюд");
        form.posts = {QStringLiteral("Директор"), QStringLiteral("Администратор"), QStringLiteral("Бухгалтер")};
        // There is one name per post, all empty to begin with, so the answer shows which single
        // name was filled in.
        form.names = {QString(), QString(), QString()};
        {
            // The first dialog lives in its own scope and is destroyed before the second one is
            // built from the same form.
            WelcomeDialog dlg(form);
            dlg.show();
            QVERIFY(QTest::qWaitForWindowActive(&dlg));
            // Focus starts in the establishment field. Tab moves it to the company field, as the
            // company in the answer shows.
            QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(dlg, "Edit_WelcomeEst"));
            type(QApplication::focusWidget(), QStringLiteral("Кафе «Юг»"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            type(QApplication::focusWidget(), QStringLiteral("ТОО «Юг»"));
            // Retyping the second post replaces the preset "Администратор", and the answer's post
            // list shows this in slot 1.
            retype(child<QLineEdit>(dlg, "Edit_WelcomePost2"), QStringLiteral("Шеф-повар"));
            // Clicking a field gives it focus, so the typing that follows goes to that field
            // through focusWidget().
            click(child<QLineEdit>(dlg, "Edit_WelcomeName2"));
            type(QApplication::focusWidget(), QStringLiteral("Ли А. А."));
            click(child<QLineEdit>(dlg, "Edit_WelcomeComposedBy"));
            type(QApplication::focusWidget(), QStringLiteral("Пак Е. С."));
            click(child<QRadioButton>(dlg, "Radio_WelcomeSample"));
            click(child<QPushButton>(dlg, "Button_WelcomeStart"));
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            const FirstStartForm a = dlg.answer();
            QCOMPARE(a.estName, QStringLiteral("Кафе «Юг»"));
            QCOMPARE(a.company, QStringLiteral("ТОО «Юг»"));
            QCOMPARE(a.posts, (QStringList{QStringLiteral("Директор"), QStringLiteral("Шеф-повар"),
                                           QStringLiteral("Бухгалтер")}));
            QCOMPARE(a.names, (QStringList{QString(), QStringLiteral("Ли А. А."), QString()}));
            QCOMPARE(a.composedBy, QStringLiteral("Пак Е. С."));
            QVERIFY(a.sample);
        }
        WelcomeDialog dlg(form);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // A fresh dialog starts with the empty catalogue chosen, and Escape rejects it.
        QVERIFY(child<QRadioButton>(dlg, "Radio_WelcomeEmpty")->isChecked());
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    // "Добавить отдельно" opens the dish editor under its own title; an empty name and a price
    // with the wrong separator are refused with a word, and the line takes what was entered.
    void addSeparatelyThroughTheEditor()
    {
        auto w = shown(PageRequisition);
        AppData& d = w->data();
        QTableView* lines = w->findChild<RequisitionPage*>(QStringLiteral("RibbonPage_MenTr"))->lineList();
        // The hint is a blank, the separator text, a blank and "," in quotes. It is expected right
        // after PriceWrong in the second message.
        const QString hint =
            QLatin1Char(' ') + w->language().UiText(cataloguetext::DecimalSeparator) + QStringLiteral(" \",\"");
        m_dialogs.enqueue([&](QDialog& dlg) {
            // The checks run in an inner lambda, so a failed QVERIFY returns from it alone and the
            // step still returns the dialog's result to the runner.
            [&] {
                QVERIFY(qobject_cast<TAForm4*>(&dlg));
                QCOMPARE(dlg.windowTitle(), w->language().UiText(apptext::AddSeparately));
                QVERIFY(!child<QComboBox>(dlg, "ComboBox5")->isEnabled()); // the line keeps no unit
                QVERIFY(!child<QPushButton>(dlg, "Button_Foto")->isEnabled());
                // These preset values reappear in the finished line as Otvets 1 and Porciy 100.
                QCOMPARE(child<QComboBox>(dlg, "ComboBox12")->currentIndex(), 1);
                QCOMPARE(child<QLineEdit>(dlg, "Edit2")->text(), QStringLiteral("100"));
                // OK with an empty name is refused: the editor stays open, ChangeDishName is the
                // only message, and focus goes back to the name field.
                click(child<QPushButton>(dlg, "Button_OK"));
                QVERIFY(dlg.isVisible());
                QCOMPARE(m_ui.shownTexts(), QStringList{w->language().UiText(cataloguetext::ChangeDishName)});
                QVERIFY(child<QLineEdit>(dlg, "Edit1")->hasFocus());
                type(child<QLineEdit>(dlg, "Edit1"), QStringLiteral("Торт заказчика"));
                // "1200.50" has a dot instead of the comma, so it is refused with the second
                // message. The comma form below is accepted and stored as 1200.5.
                retype(child<QLineEdit>(dlg, "Edit3"), QStringLiteral("1200.50"));
                click(child<QPushButton>(dlg, "Button_OK"));
                QVERIFY(dlg.isVisible());
                QCOMPARE(m_ui.shownTexts().value(1), w->language().UiText(cataloguetext::PriceWrong) + hint);
                retype(child<QLineEdit>(dlg, "Edit3"), QStringLiteral("1200,50"));
                click(child<QPushButton>(dlg, "Button_OK"));
            }();
            return dlg.result();
        });
        lines->setFocus();
        // Insert on the focused line table opens the editor under the AddSeparately title.
        QTest::keyClick(lines, Qt::Key_Insert);
        // An empty queue shows that the editor was opened and its step was used up.
        QVERIFY(m_dialogs.isEmpty());
        QCOMPARE(d.current.curLines().size(), 1);
        const AListBlz& line = d.current.curLines().at(0);
        QCOMPARE(line.Naim_Bl, QStringLiteral("Торт заказчика"));
        QCOMPARE(line.Cena, 1200.5);
        QCOMPARE(line.Porciy, 100.0);
        QCOMPARE(line.Otvets, quint8(1));
        QCOMPARE(line.Kol, 1);
        QVERIFY(line.Foto.isEmpty());
    }

    // Each caption stands apart from its field, and the name field takes a real dish name.
    void editorCaptionsHaveRoom()
    {
        auto w = shown(PageCatalogue);
        DishEditorValues values;
        values.name = QStringLiteral("Салат из свежих овощей с сыром фета и маслинами");
        QString lastPicture;
        // The editor is built directly here rather than through the runner, with only a long name
        // set in values.
        TAForm4 dlg(w->shell(), values, 0, lastPicture, w.get());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Each label must have a buddy field. QRect::bottom() is top + height − 1, so a difference
        // of at least 4 leaves at least 3 empty pixel rows between caption and field.
        for (const char* name : {"Label10", "Label2", "Label5", "Label3", "Label4"}) {
            auto* label = child<QLabel>(dlg, name);
            QWidget* field = label->buddy();
            QVERIFY2(field, name);
            QVERIFY2(field->geometry().top() - label->geometry().bottom() >= 4, name);
            QVERIFY2(!label->geometry().intersects(field->geometry()), name);
        }
        auto* nameField = child<QLineEdit>(dlg, "Edit1");
        // The name field must be at least as wide as the long name's advance in the field's own
        // font.
        QVERIFY(nameField->width() >= nameField->fontMetrics().horizontalAdvance(values.name));
    }

    // A stored customer cannot be edited or scrolled in the order details: it shows whole, and a
    // very long one from its start.
    void orderDetailsShowTheCustomer_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("whole");
        QTest::newRow("usual") << QStringLiteral("Сейткали Айгерим Маратовна — день рождения") << true;
        QTest::newRow("very long") << QStringLiteral("Корпоратив АО «Северсталь-Инвест», отдел продаж и маркетинга, "
                                                     "филиал в Санкт-Петербурге, юбилей")
                                   << false;
    }
    void orderDetailsShowTheCustomer()
    {
        QFETCH(QString, customer);
        QFETCH(bool, whole);
        auto w = shown(PageRequisition);
        // The customer is set on the current requisition before the details dialog is built.
        w->data().current.editCurMty().ZAKAZCIK = customer;
        TAForm9 dlg(w->shell(), w->requisitionState(), w.get());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        auto* field = child<QLineEdit>(dlg, "Edit_ZAKAZCIK");
        QVERIFY(!field->isEnabled());
        QCOMPARE(field->text(), customer);
        if (whole)
            QVERIFY(field->width() - 8 >= field->fontMetrics().horizontalAdvance(customer));
        QCOMPARE(field->cursorPosition(), 0);
    }

    // A padded message stays on one line while it fits; a long one wraps at blanks in a box no
    // wider than the screen. Mouse and Esc answer.
    void messageBoxes()
    {
        // A real QtUiPort shows real modal boxes, so each check is queued with whenModal before
        // the call that opens the box.
        QtUiPort port;
        const QString blanks(15, QLatin1Char(' '));
        const QString shortText =
            blanks + QStringLiteral("Мало данных для сохранения. Необходимо, минимум, 2-3 записи.") + blanks;
        whenModal([&](QWidget* box) {
            QLabel* label = nullptr;
            // The label is found by its exact text, blanks included, so the padding has to survive
            // into the label's text.
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l->text() == shortText)
                    label = l;
            QVERIFY(label);
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(shortText),
                     qPrintable(QString::number(label->width())));
            // The label either does not wrap at all or wraps to less than two lines' height.
            QVERIFY(!label->wordWrap() ||
                    label->heightForWidth(label->width()) < 2 * label->fontMetrics().lineSpacing());
            click(box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Yes));
        });
        QCOMPARE(port.messageBox(QStringLiteral("Внимание"), shortText, MsgButtons::YesNo, 2), Answer::Yes);

        QString longText = blanks;
        // The phrase has 18 characters, so 40 copies give 720 characters, plus 30 blanks of
        // padding.
        for (int i = 0; i < 40; ++i)
            longText += QStringLiteral("Длинное сообщение ");
        longText += blanks;
        whenModal([&](QWidget* box) {
            const QRect screen = box->screen()->availableGeometry();
            // frameGeometry includes the window frame, so the box as a whole fits within the
            // screen's available width.
            QVERIFY(box->frameGeometry().width() <= screen.width());
            QLabel* label = nullptr;
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l->text() == longText)
                    label = l;
            QVERIFY(label);
            QVERIFY(label->wordWrap());
            // At least the longest word must fit on one line of the wrapped label.
            QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(QStringLiteral("сообщение")));
            // The label must be at least half the screen wide, capped at 500 px: on a 1366 px
            // screen, min(683, 500) requires 500.
            QVERIFY(label->width() >= qMin(screen.width() / 2, 500));
            // With YesNoCancel, Escape answers Cancel.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(port.messageBox(QStringLiteral("Внимание"), longText, MsgButtons::YesNoCancel, 2), Answer::Cancel);
    }

    // The composition and quantity box has room for a real line of text.
    void inputBoxHasRoom()
    {
        QtUiPort port;
        const QString typed = QStringLiteral("картофель отварной 150 г, масло сливочное 10 г");
        whenModal([&](QWidget* box) {
            auto* field = box->findChild<QLineEdit*>();
            QVERIFY(field);
            QVERIFY2(field->width() >= field->fontMetrics().horizontalAdvance(typed),
                     qPrintable(QString::number(field->width())));
            type(field, typed);
            // Return accepts the box, and inputText hands back the typed text.
            QTest::keyClick(field, Qt::Key_Return);
        });
        QCOMPARE(port.inputText(QStringLiteral("Состав Борщ"), QStringLiteral("Введите состав:"), QString()), typed);
    }

    // Each document font slot gets its colour from the button beside its font button; the
    // colour is taken on apply, kept through a restart, and follows the slot's check box.
    void fontSlotColour()
    {
        {
            // The first window lives in this scope and is destroyed before start() builds a new
            // one, so the colour can only come back from saved settings.
            auto w = shown(PageCatalogue);
            w->openAppMenu(MenuHeaderPage);
            SettingsPages* pages = w->settingsPages();
            // Slot 11 on the settings page is index 10 in pending() and FontSlots.
            ColourButton* colour = pages->slotColour(11);
            QVERIFY(colour);
            QVERIFY(colour->isVisible());
            QCOMPARE(colour->toolTip(), w->language().UiText(apptext::FontColour));
            m_dialogs.enqueue([](QDialog& dlg) {
                // The step sets the colour and accepts the colour dialog itself, returning its
                // result as the runner expects.
                auto& cd = dynamic_cast<QColorDialog&>(dlg);
                cd.setCurrentColor(QColor(200, 20, 10));
                cd.accept();
                return cd.result();
            });
            click(colour);
            // The chosen colour is held in pending() and on the button until it is applied.
            QCOMPARE(pages->pending()[10].Color, rgbColour(200, 20, 10));
            QCOMPARE(colour->value(), rgbColour(200, 20, 10));
            QCOMPARE(w->data().cfg.FontSlots[10].Color, 0); // nothing before applying
            auto* menu = w->findChild<QListWidget*>(QStringLiteral("AppMenu1"));
            // Clicking the menu's Save item applies the pending colour to the configuration. Every
            // other slot keeps colour 0.
            QTest::mouseClick(menu->viewport(), Qt::LeftButton, {},
                              menu->visualItemRect(menu->item(MenuSave)).center());
            QCOMPARE(w->data().cfg.FontSlots[10].Color, rgbColour(200, 20, 10));
            for (int i = 0; i < kFontSlotCount; ++i)
                if (i != 10)
                    QCOMPARE(w->data().cfg.FontSlots[i].Color, 0);

            auto* box = child<QCheckBox>(*w, "CheckBox01");
            // The box is checked directly first, so the click below is known to uncheck it and
            // disable the colour button.
            box->setChecked(true);
            QVERIFY(colour->isEnabled());
            click(box);
            QVERIFY(!box->isChecked());
            QVERIFY(!colour->isEnabled());
        }
        // A new window reads the saved configuration, and its settings page shows the same colour
        // on slot 11.
        auto again = start();
        QCOMPARE(again->data().cfg.FontSlots[10].Color, rgbColour(200, 20, 10));
        again->openAppMenu(MenuHeaderPage);
        QCOMPARE(again->settingsPages()->slotColour(11)->value(), rgbColour(200, 20, 10));
    }

    // "Сохранить" confirms itself in the status bar for a few seconds.
    void saveIsConfirmed()
    {
        auto w = shown(PageCatalogue);
        QStatusBar* bar = w->statusBar();
        QVERIFY(bar->currentMessage().isEmpty());
        click(child<QWidget>(*w, "QuickButton0"));
        // The message is trimmed before comparing, so padding around it does not matter.
        QCOMPARE(bar->currentMessage().trimmed(), QStringLiteral("Сохранено"));
        QTimer* timer = w->savedMessageTimer();
        QVERIFY(timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 3000);
        timer->start(1); // the few seconds, shortened
        // QTRY_VERIFY polls while processing events until the shortened timer has cleared the
        // message, or its timeout runs out.
        QTRY_VERIFY(bar->currentMessage().isEmpty());

        // The application menu's "Сохранить" does the same.
        w->openAppMenu(MenuSettingsPage);
        auto* menu = w->findChild<QListWidget*>(QStringLiteral("AppMenu1"));
        QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, menu->visualItemRect(menu->item(MenuSave)).center());
        QCOMPARE(bar->currentMessage().trimmed(), QStringLiteral("Сохранено"));
    }
};

// QTEST_MAIN creates the application and runs each private slot, calling init() before every one.
// The moc include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
