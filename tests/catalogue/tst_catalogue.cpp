// Catalogue operations without a window: types, dishes, sorting, composition, photos.

#include "catalogue/catalogue.h"
#include "catalogue/cataloguetexts.h"
#include "catalogue/photos.h"
#include "support/fixedclock.h"
#include "support/fixedtexts.h"
#include "support/hostile.h"
#include "support/scriptedui.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace pavrel;

namespace {

// Builds a catalogue dish with only the fields these tests compare; the defaults (portion 100,
// price 10, section 0) apply where a test does not care.
AListBl dish(const QString& name, double portion = 100, double price = 10, quint8 section = 0)
{
    AListBl d;
    d.Naim_Bl = name;
    d.Porciy = portion;
    d.Cena = price;
    d.Otvets = section;
    return d;
}

// Builds a type that is ticked as in use, so tests that untick or delete start from the usual
// state.
AListTip tip(const QString& name, QList<AListBl> dishes = {})
{
    AListTip t;
    t.Naim_Tip = name;
    t.Tip_Isp = true;
    t.Bludi = std::move(dishes);
    return t;
}

// Dish names in list order, so a whole ordering can be compared in one QCOMPARE.
QStringList names(const QList<AListBl>& dishes)
{
    QStringList out;
    for (const AListBl& d : dishes)
        out.append(d.Naim_Bl);
    return out;
}

QStringList typeNames(const QList<AListTip>& tips)
{
    QStringList out;
    for (const AListTip& t : tips)
        out.append(t.Naim_Tip);
    return out;
}

// Writes a flat one-colour picture in the given format; the QVERIFY fails the test if the save
// does not succeed.
void writeImage(const QString& path, QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(path, format));
}

// Refills a scripted queue in order. The braced list is typed through std::type_identity_t so that
// T comes only from the queue; entries such as std::nullopt or a string literal then convert to T
// instead of breaking deduction.
template <class T>
void queue(QQueue<T>& q, std::initializer_list<std::type_identity_t<T>> items)
{
    // Earlier scripted answers are dropped so each call states the whole script.
    q.clear();
    for (const T& item : items)
        q.enqueue(item);
}

} // namespace

// Catalogue functions run against plain AppData with a scripted port and fixed texts, with no
// window.
class TestCatalogue : public QObject
{
    Q_OBJECT

    AppData m_data;
    ScriptedUi m_ui;
    FixedTexts m_texts;
    std::unique_ptr<QTemporaryDir> m_dir;

    // Each call bundles the three members afresh, so what a catalogue call changes shows in
    // m_data, m_ui and m_texts.
    CatalogueEnv env() { return {m_data, m_ui, m_texts}; }

private slots:
    // Runs before every test function, so each starts from three types where only the third, at
    // row 2, holds two dishes, and all photo paths lie in a new temporary folder.
    void init()
    {
        m_data = AppData{};
        m_ui.clear();
        m_texts.lines.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        // The program folder decides where photos go; photo tests expect them in its foto sub
        // folder.
        m_data.setProgramDir(m_dir->path());
        m_data.catalogue.editTipList() = {
            tip(QStringLiteral("Заготовки")), tip(QStringLiteral("Супы")),
            tip(QStringLiteral("Салаты"), {dish(QStringLiteral("Оливье")), dish(QStringLiteral("Цезарь"))})};
    }

    void findCatalogSelection_data()
    {
        QTest::addColumn<int>("typeRow");
        QTest::addColumn<int>("dishRow");
        QTest::addColumn<SelectionFound>("result");
        // Rows test the bounds: a type row of -1 or 3 (with three types) finds nothing; a valid
        // type with a dish row of -1 or 2 (with two dishes) finds only the type; type 2 with dish
        // 1 finds the dish.
        QTest::newRow("no type") << -1 << 0 << SelectionFound::Nothing;
        QTest::newRow("type beyond end") << 3 << 0 << SelectionFound::Nothing;
        QTest::newRow("type, no dish") << 2 << -1 << SelectionFound::Type;
        QTest::newRow("dish beyond end") << 2 << 2 << SelectionFound::Type;
        QTest::newRow("dish") << 2 << 1 << SelectionFound::Dish;
    }
    void findCatalogSelection()
    {
        QFETCH(int, typeRow);
        QFETCH(int, dishRow);
        QFETCH(SelectionFound, result);
        QCOMPARE(FindCatalogSelection(m_data, typeRow, dishRow), result);
        // A current dish is set exactly when a dish is found, and then the selection points at
        // that dish's own composition list.
        QCOMPARE(m_data.CurBl() != nullptr, result == SelectionFound::Dish);
        if (result == SelectionFound::Dish)
            QCOMPARE(m_data.selection.curKart(), m_data.catalogue.editTipList()[2].Bludi[1].Kart);
    }

    // Row colours follow the dish's section value, whatever its name in the language in use.
    void dishRowColour_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("colour"); // -1: the list's own
        // Three distinct colours, so a section drawn in the wrong one shows as a mismatch.
        QTest::newRow("kitchen") << true << 0 << 0x0000AA;
        QTest::newRow("bartender") << true << 1 << 0x00BB00;
        QTest::newRow("waiter") << true << 2 << 0xCC0000;
        // A section value beyond the known three is drawn like the kitchen.
        QTest::newRow("unknown section: kitchen") << true << 7 << 0x0000AA;
        // With section colours off there is no colour at all, whatever the section.
        QTest::newRow("colours off") << false << 1 << -1;
    }
    void dishRowColour()
    {
        QFETCH(bool, on);
        QFETCH(int, section);
        QFETCH(int, colour);
        Settings cfg;
        cfg.UseSectionColors = on;
        cfg.KitchenColor = 0x0000AA;
        cfg.BarColor = 0x00BB00;
        cfg.WaiterColor = 0xCC0000;
        AListBl bl = dish(QStringLiteral("Мохито"));
        bl.Otvets = quint8(section);
        // The expected value -1 in the table stands for no colour, so it maps to std::nullopt.
        QCOMPARE(pavrel::dishRowColour(cfg, bl), colour < 0 ? std::nullopt : std::optional<qint32>(colour));
    }

    // The dialog's OK: the default name and, for new types only, an exact duplicate are refused.
    void typeNameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("newType");
        QTest::addColumn<int>("message");
        // The unchanged default name is refused even on rename; the message is the one asking for
        // a new name.
        QTest::newRow("default text") << QStringLiteral("Новый тип блюд") << false << cataloguetext::ChangeTypeName;
        QTest::newRow("duplicate new") << QStringLiteral("Супы") << true << cataloguetext::TypeNameExists;
        // Renaming a type to an existing name passes this check; only a new type is checked for
        // duplicates.
        QTest::newRow("duplicate rename") << QStringLiteral("Супы") << false << 0;
        // The duplicate check is exact: other case, a trailing space and blank or empty names all
        // pass here.
        QTest::newRow("other case") << QStringLiteral("СУПЫ") << true << 0;
        QTest::newRow("trailing space") << QStringLiteral("Супы ") << true << 0;
        QTest::newRow("blank") << QStringLiteral("   ") << true << 0;
        QTest::newRow("empty") << QString() << true << 0;
    }
    void typeNameRules()
    {
        QFETCH(QString, name);
        QFETCH(bool, newType);
        QFETCH(int, message);
        m_texts.lines[cataloguetext::NewTypeName] = QStringLiteral("Новый тип блюд");
        // The result is accepted exactly when the row expects no message, and a refusal shows
        // exactly one text.
        QCOMPARE(acceptTypeName(env(), name, newType), message == 0);
        QCOMPARE(m_ui.shownTexts(), message ? QStringList{m_texts.UiText(message)} : QStringList{});
    }

    void addAndEditType()
    {
        // The callback plays the dialog: it checks what the dialog opens with, then fills in the
        // values and accepts.
        const int row = addType(env(), [](TypeDialogValues& v) {
            QCOMPARE(v.name, QStringLiteral("L86"));
            QVERIFY(v.newType);
            v.name = QStringLiteral("Десерты");
            v.sign = 12;
            v.accepted = true;
        });
        // A new type goes after the three existing ones, so its row is 3; its number from the
        // dialog and its in-use tick are stored.
        QCOMPARE(row, 3);
        QCOMPARE(m_data.catalogue.editTipList()[3].N_Yarl, quint8(12));
        QVERIFY(m_data.catalogue.editTipList()[3].Tip_Isp);
        QVERIFY(m_data.saveState.isModified());

        m_data.saveState.setModified(false);
        // A callback that leaves accepted unset is a cancel: -1, no new type and the data stays
        // unmodified.
        QCOMPARE(addType(env(), [](TypeDialogValues&) {}), -1); // cancelled
        QCOMPARE(m_data.catalogue.tipList().size(), 4);
        QVERIFY(!m_data.saveState.isModified());

        // Editing returns the same row and opens the dialog with the current name, marked as not
        // new.
        QCOMPARE(editType(env(), 1,
                          [](TypeDialogValues& v) {
                              QCOMPARE(v.name, QStringLiteral("Супы"));
                              QVERIFY(!v.newType);
                              v.name = QStringLiteral("Первые блюда");
                              v.accepted = true;
                          }),
                 1);
        QCOMPARE(m_data.catalogue.editTipList()[1].Naim_Tip, QStringLiteral("Первые блюда"));
        QVERIFY(m_data.saveState.isModified());
    }

    void deleteType()
    {
        // Warnings on, so deletion asks first; with the answer queue empty the question is not
        // answered Yes.
        m_data.cfg.ShowWarnings = true;
        // The first type stays, without a question.
        QCOMPARE(pavrel::deleteType(env(), 0), -1);
        QVERIFY(m_ui.boxes.isEmpty());
        // No keeps the type.
        QCOMPARE(pavrel::deleteType(env(), 1), -1);
        QCOMPARE(m_ui.shownTexts(), QStringList{QStringLiteral("L87 Супы ?")});
        QCOMPARE(m_data.catalogue.tipList().size(), 3);

        // A requisition line made from a dish keeps its composition when the type goes.
        m_data.catalogue.editTipList()[2].Bludi[0].Kart->append(AListKart{0, QStringLiteral("картофель"), true, false});
        AListBlz line;
        line.Kart = m_data.catalogue.editTipList()[2].Bludi[0].Kart;
        m_data.current.editCurLines().append(line);
        queue(m_ui.answers, {Answer::Yes});
        // Deleting the last row returns the row before it, here 1, as the new selection.
        QCOMPARE(pavrel::deleteType(env(), 2), 1); // the last type: the one before it is selected
        QCOMPARE(typeNames(m_data.catalogue.tipList()),
                 (QStringList{QStringLiteral("Заготовки"), QStringLiteral("Супы")}));
        QCOMPARE(m_data.current.editCurLines()[0].Kart->at(0).Prod, QStringLiteral("картофель"));
        QVERIFY(m_data.saveState.isModified());
    }

    void moveType_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("order");
        const QString z = QStringLiteral("Заготовки"), s = QStringLiteral("Супы"), c = QStringLiteral("Салаты");
        QTest::newRow("down") << 0 << 1 << 1 << QStringList{s, z, c};
        // A target past the end is taken as the last row: type 0 moves to the end and the result
        // is 2.
        QTest::newRow("below last") << 0 << 9 << 2 << QStringList{s, c, z};
        QTest::newRow("up") << 2 << 0 << 0 << QStringList{c, z, s};
        // A target or source of -1 moves nothing and returns -1.
        QTest::newRow("no row under the drop") << 0 << -1 << -1 << QStringList{z, s, c};
        QTest::newRow("nothing selected") << -1 << 1 << -1 << QStringList{z, s, c};
    }
    void moveType()
    {
        QFETCH(int, from);
        QFETCH(int, target);
        QFETCH(int, result);
        QCOMPARE(pavrel::moveType(m_data, from, target), result);
        // QTEST compares against the row's order column without a QFETCH.
        QTEST(typeNames(m_data.catalogue.tipList()), "order");
    }

    void stepTypeRow_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("next");
        // Rows step through three types with wrap-around; with nothing selected, down starts at
        // the first row and up at the last.
        QTest::newRow("down") << 0 << true << 1;
        QTest::newRow("down from last wraps") << 2 << true << 0;
        QTest::newRow("down with none") << -1 << true << 0;
        QTest::newRow("up") << 2 << false << 1;
        QTest::newRow("up from first wraps") << 0 << false << 2;
        QTest::newRow("up with none") << -1 << false << 2;
    }
    void stepTypeRow()
    {
        QFETCH(int, current);
        QFETCH(bool, down);
        QTEST(pavrel::stepTypeRow(current, 3, down), "next");
    }

    void tickType()
    {
        // Unticking rows 0 and 1 is refused: the result is false, the tick stays and nothing is
        // marked modified; only row 2 changes.
        QVERIFY(!pavrel::tickType(m_data, 0, false));
        QVERIFY(!pavrel::tickType(m_data, 1, false));
        QVERIFY(m_data.catalogue.editTipList()[1].Tip_Isp);
        QVERIFY(!m_data.saveState.isModified());
        QVERIFY(pavrel::tickType(m_data, 2, false));
        QVERIFY(!m_data.catalogue.editTipList()[2].Tip_Isp);
        QVERIFY(m_data.saveState.isModified());
    }

    // The editor's OK checks in their order.
    void dishEditorChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("portion");
        QTest::addColumn<bool>("newDish");
        QTest::addColumn<int>("answer"); // to the zero-price question
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("focus");
        QTest::addColumn<double>("storedPrice");
        QTest::addColumn<double>("openedPrice"); // the price the editor was opened with
        QTest::addColumn<bool>("separatorHint");
        // Focus values are compared as ints, so the table stores the enum values cast to int.
        const int none = int(DishField::None), nameF = int(DishField::Name), portionF = int(DishField::Portion),
                  priceF = int(DishField::Price);
        QTest::newRow("default name") << QStringLiteral("L88") << QStringLiteral("5") << QStringLiteral("100") << true
                                      << 0 << cataloguetext::ChangeDishName << nameF << 0.0 << 0.0 << false;
        // Names are trimmed before the duplicate check, so spaces around an existing dish name in
        // the same type still clash for a new dish.
        QTest::newRow("same type, spaces")
            << QStringLiteral("  Оливье ") << QStringLiteral("5") << QStringLiteral("1") << true << 0
            << cataloguetext::DishNameExists << nameF << 0.0 << 0.0 << false;
        // Renaming a dish to a name already in its type passes, and the name is stored trimmed.
        QTest::newRow("rename to existing") << QStringLiteral("Оливье") << QStringLiteral("5") << QStringLiteral("1")
                                            << false << 0 << 0 << none << 5.0 << 0.0 << false;
        // Борщ is added to type 1 by the test itself; the editor works on type 2, so that name
        // does not clash.
        QTest::newRow("other type's name") << QStringLiteral("Борщ") << QStringLiteral("5") << QStringLiteral("1")
                                           << true << 0 << 0 << none << 5.0 << 0.0 << false;
        // The locale uses a comma, so a point in the portion is wrong, and the message adds the
        // separator hint.
        QTest::newRow("portion with point")
            << QStringLiteral("Борщ") << QStringLiteral("5") << QStringLiteral("1.5") << true << 0
            << cataloguetext::PortionWrong << portionF << 0.0 << 0.0 << true;
        QTest::newRow("bad price") << QStringLiteral("Борщ") << QStringLiteral("5р") << QStringLiteral("1") << true << 0
                                   << cataloguetext::PriceWrong << priceF << 0.0 << 0.0 << false;
        // The minus sign is dropped from the price (stored as 12.5); a portion of -1 is accepted.
        QTest::newRow("minus price") << QStringLiteral("Борщ") << QStringLiteral("-12,5") << QStringLiteral("-1")
                                     << true << 0 << 0 << none << 12.5 << 0.0 << false;
        // An empty price counts as zero; answering Yes to the zero-price question returns to the
        // price field and the editor stays open.
        QTest::newRow("zero price, fix it")
            << QStringLiteral("Борщ") << QString() << QStringLiteral("1") << true << int(Answer::Yes)
            << cataloguetext::PriceZeroQuestion << priceF << 0.0 << 0.0 << false;
        // Answering No keeps a zero price and the editor closes with 0.
        QTest::newRow("zero price, keep it")
            << QStringLiteral("Борщ") << QStringLiteral("0,00") << QStringLiteral("1") << true << int(Answer::No)
            << cataloguetext::PriceZeroQuestion << none << 0.0 << 0.0 << false;
        // A price typed with the other separator says which one is expected.
        QTest::newRow("price with point") << QStringLiteral("Борщ") << QStringLiteral("12.50") << QStringLiteral("1")
                                          << true << 0 << cataloguetext::PriceWrong << priceF << 0.0 << 0.0 << true;
        // The untouched field keeps the stored amount to the last bit, even one whose shortest
        // text reads back as a neighbour.
        const double sum = 0.1 + 0.2;
        // Opened with 0.1 + 0.2, whose shortest text is 0,3; the field still shows that text, so
        // the stored amount stays the exact sum and is not read back as 0.3.
        QTest::newRow("untouched price") << QStringLiteral("Борщ 2") << QStringLiteral("0,3") << QStringLiteral("1")
                                         << false << 0 << 0 << none << sum << sum << false;
        // Text 0,30 differs from the shown text, so it is parsed and stored as 0.3, not the sum.
        QTest::newRow("changed price") << QStringLiteral("Борщ 2") << QStringLiteral("0,30") << QStringLiteral("1")
                                       << false << 0 << 0 << none << 0.3 << sum << false;
    }
    void dishEditorChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, price);
        QFETCH(QString, portion);
        QFETCH(bool, newDish);
        QFETCH(int, answer);
        QFETCH(int, message);
        QFETCH(int, focus);
        QFETCH(double, storedPrice);
        QFETCH(double, openedPrice);
        QFETCH(bool, separatorHint);
        // Type 1 gets a dish named Борщ, so the rows can test a name that exists only in another
        // type.
        m_data.catalogue.editTipList()[1].Bludi.append(dish(QStringLiteral("Борщ")));
        m_data.cfg.ShowWarnings = true;
        // Only rows that reach the zero-price question script an answer; the rest leave the answer
        // queue as it was cleared in init.
        if (answer)
            queue(m_ui.answers, {Answer(answer)});
        DishEditorValues values;
        values.price = openedPrice;
        // Precondition of the untouched and changed price rows: the stored sum shows as 0,3.
        QCOMPARE(dishPriceText(0.1 + 0.2, UserLocale::comma()), QStringLiteral("0,3"));
        // The unit has spaces around it and the section is 2; an accepted check must give the
        // trimmed unit and that section.
        const DishEditorInput input{name, portion, price, QStringLiteral(" г "), 2, newDish, true};
        const DishEditorCheck check = checkDishEditor(env(), UserLocale::comma(), 2, input, values);
        QCOMPARE(int(check.focus), focus);
        // The separator hint is a space, the separator text, a space and the comma in quotes,
        // appended to the message.
        const QString hint = separatorHint ? QLatin1Char(' ') + m_texts.UiText(cataloguetext::DecimalSeparator) +
                                                 QStringLiteral(" \",\"")
                                           : QString();
        QCOMPARE(m_ui.shownTexts(), message ? QStringList{m_texts.UiText(message) + hint} : QStringList{});
        // The returned check and the values the editor writes back agree on acceptance.
        QCOMPARE(check.accepted, values.accepted);
        if (check.accepted) {
            QCOMPARE(values.name, name.trimmed());
            QCOMPARE(values.price, storedPrice);
            QCOMPARE(values.unit, QStringLiteral("г"));
            QCOMPARE(values.section, 2);
        }
    }

    void addEditDeleteDish()
    {
        // A single unit with id 7, so a match or a newly added unit shows in the list size.
        m_data.catalogue.editEdIzmList() = {AListEdIzm{7, QStringLiteral("г")}};
        // Adding to type 1, which has no dishes, gives row 0; the editor opens with portion 100
        // and marked as new.
        const int row = addDish(env(), 1, [](DishEditorValues& v) {
            QCOMPARE(v.name, QStringLiteral("L88"));
            QCOMPARE(v.portion, 100.0);
            QVERIFY(v.newDish);
            v.name = QStringLiteral("Борщ");
            v.price = 120;
            v.unit = QStringLiteral("'г'");
            v.section = 2;
            v.accepted = true;
        });
        QCOMPARE(row, 0);
        const AListBl& added = m_data.catalogue.editTipList()[1].Bludi[0];
        QVERIFY(added.Blud_Isp);
        // A new dish gets its own empty composition list, not a null one.
        QVERIFY(added.Kart && added.Kart->isEmpty());
        QCOMPARE(added.ID_ED, 7); // matched after cleaning both sides
        // The dish keeps the unit text as typed while its id comes from the existing unit.
        QCOMPARE(added.Naim_ED, QStringLiteral("'г'"));
        QCOMPARE(m_data.catalogue.edIzmList().size(), 1);

        QCOMPARE(editDish(env(), 1, 0,
                          [](DishEditorValues& v) {
                              QCOMPARE(v.name, QStringLiteral("Борщ"));
                              v.price = 150;
                              v.unit = QStringLiteral(" мл ");
                              v.accepted = true;
                          }),
                 0);
        QCOMPARE(m_data.catalogue.editTipList()[1].Bludi[0].Cena, 150.0);
        // An unknown unit is added to the unit list, trimmed.
        QCOMPARE(m_data.catalogue.edIzmList().last().Naim_ED, QStringLiteral("мл")); // a new unit, cleaned

        // Deleting: the last dish selects the new last; a shared composition survives.
        m_data.cfg.ShowWarnings = false;
        AListBlz line;
        line.Kart = m_data.catalogue.editTipList()[2].Bludi[1].Kart;
        line.Kart->append(AListKart{0, QStringLiteral("курица"), true, false});
        m_data.current.editCurLines().append(line);
        // Deleting dish 1 of type 2, the last one, returns 0, the new last row.
        QCOMPARE(deleteDish(env(), 2, 1), 0);
        QCOMPARE(names(m_data.catalogue.editTipList()[2].Bludi), QStringList{QStringLiteral("Оливье")});
        // The requisition line still holds the one product of the deleted dish's shared
        // composition.
        QCOMPARE(m_data.current.editCurLines()[0].Kart->size(), 1);
        QCOMPARE(deleteDish(env(), 2, 0), 0);
        QVERIFY(m_data.catalogue.editTipList()[2].Bludi.isEmpty());
        // With the type emptied, any dish row finds only the type.
        QCOMPARE(FindCatalogSelection(m_data, 2, 0), SelectionFound::Type);
    }

    void deleteDishAsks()
    {
        m_data.cfg.ShowWarnings = true;
        // With warnings on and no answer scripted, the deletion is refused with -1 and the
        // question names the dish.
        QCOMPARE(deleteDish(env(), 2, 0), -1);
        QCOMPARE(m_ui.shownTexts(), QStringList{QStringLiteral("L89 Оливье ?")});
        QCOMPARE(m_data.catalogue.editTipList()[2].Bludi.size(), 2);
        QVERIFY(!m_data.saveState.isModified());
    }

    void sortDishes()
    {
        QList<AListBl>& bludi = m_data.catalogue.editTipList()[2].Bludi;
        // Portions 1.00000002 and 1.00000001 differ only beyond single precision; section 7 is out
        // of range.
        bludi = {dish(QStringLiteral("борщ"), 1.00000002, 30, 2), dish(QStringLiteral("Ассорти"), 1.00000001, 10, 0),
                 dish(QStringLiteral("Ёрш"), 2, 20, 1), dish(QStringLiteral("ассорти б"), 3, 5, 7)};
        // Out-of-range sections become 0 before sorting, so dish 3 sorts as kitchen.
        normalizeSections(bludi);
        QCOMPARE(bludi[3].Otvets, quint8(0));
        // Price twice: ascending, then descending; the selected dish stays selected.
        QCOMPARE(pavrel::sortDishes(env(), 2, 2, 3), 2);
        QCOMPARE(names(bludi), (QStringList{QStringLiteral("ассорти б"), QStringLiteral("Ассорти"),
                                            QStringLiteral("Ёрш"), QStringLiteral("борщ")}));
        // A second sort on the same column reverses it: 30, 20, 10, 5 puts Ёрш at row 1.
        QCOMPARE(pavrel::sortDishes(env(), 2, 2, 3), 1);
        QVERIFY(m_data.SortDescending);
        QCOMPARE(names(bludi).first(), QStringLiteral("борщ"));
        const QStringList& shownSections = m_texts.derived().SectionNames;
        // The column sorted on reads as descending, the name column as neither, and a single dish
        // as either.
        QCOMPARE(dishOrder(bludi, 3, shownSections), SortedAs::Descending);
        QCOMPARE(dishOrder(bludi, 1, shownSections), SortedAs::Neither);
        QCOMPARE(dishOrder(bludi.mid(0, 1), 3, shownSections), SortedAs::Either);
        // Then the name: ascending again, upper-cased, code unit by code unit (Ё comes before А).
        pavrel::sortDishes(env(), 2, 0, 1);
        QVERIFY(!m_data.SortDescending);
        QCOMPARE(names(bludi), (QStringList{QStringLiteral("Ёрш"), QStringLiteral("Ассорти"),
                                            QStringLiteral("ассорти б"), QStringLiteral("борщ")}));
        QVERIFY(m_data.saveState.isModified());

        const QStringList sections = DerivedTexts::russian().SectionNames;
        // Portions equal in single precision compare equal.
        QCOMPARE(CompareDishes(dish(QString(), 1.00000001), dish(QString(), 1.00000002), 2, false, sections), 0);
        // Russian sections ascending: bartender, kitchen, waiter.
        pavrel::sortDishes(env(), 2, 0, 4);
        QList<int> order;
        for (const AListBl& d : bludi)
            order.append(d.Otvets);
        QCOMPARE(order, (QList<int>{1, 0, 0, 2}));
    }

    void composition()
    {
        m_data.cfg.ShowWarnings = true;
        // Three scripted inputs: a product with spaces, spaces only, then a cancel.
        queue(m_ui.inputs, {QStringLiteral("  соль 5 г  "), QStringLiteral("   "), std::nullopt});
        QVERIFY(addKartLine(env(), 2, 0));
        // The prompt is the text the fixed texts give, followed by a colon.
        QCOMPARE(m_ui.inputPrompts.last(), QStringLiteral("L657:"));
        m_data.saveState.setModified(false);
        // A spaces-only input still returns true and marks the data modified, but adds no line.
        QVERIFY(addKartLine(env(), 2, 0)); // spaces only: nothing added, still marked
        QVERIFY(m_data.saveState.isModified());
        QVERIFY(!addKartLine(env(), 2, 0)); // cancelled
        const KartList& kart = *m_data.catalogue.editTipList()[2].Bludi[0].Kart;
        QCOMPARE(kart.size(), 1);
        // The product is stored as typed, spaces kept, and ticked for the menu.
        QCOMPARE(kart[0].Prod, QStringLiteral("  соль 5 г  "));
        QVERIFY(kart[0].V_Menu);

        // A blank edit keeps the old text; the shared list shows edits to requisition lines.
        AListBlz line;
        line.Kart = m_data.catalogue.editTipList()[2].Bludi[0].Kart;
        // The first edit gives an empty string, which keeps the old text; the second replaces it.
        queue(m_ui.inputs, {QString(), QStringLiteral("перец")});
        QVERIFY(editKartLine(env(), 2, 0, 0));
        QCOMPARE(kart[0].Prod, QStringLiteral("  соль 5 г  "));
        QVERIFY(editKartLine(env(), 2, 0, 0));
        // The requisition line reads the new text through the shared composition list.
        QCOMPARE(line.Kart->at(0).Prod, QStringLiteral("перец"));
        QVERIFY(!editKartLine(env(), 2, 0, 1)); // no such line

        QVERIFY(tickKartLine(m_data, 2, 0, 0, false));
        QVERIFY(!kart[0].V_Menu);

        queue(m_ui.answers, {Answer::No});
        // Answering No keeps the line; the question names the dish and the product.
        QVERIFY(!deleteKartLine(env(), 2, 0, 0));
        QCOMPARE(m_ui.shownTexts().last(), QStringLiteral("L660 Оливье перец"));
        m_data.cfg.ShowWarnings = false;
        const int asked = int(m_ui.boxes.size());
        QVERIFY(deleteKartLine(env(), 2, 0, 0));
        // With warnings off, no further box is shown before deleting.
        QCOMPARE(int(m_ui.boxes.size()), asked);
        QVERIFY(kart.isEmpty());
    }

    void shrinkSizes_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("stored");
        // Height is capped at the limit and width scaled to match: 4000x3000 to 2000 high gives
        // 4000 × 2000/3000 ≈ 2666.7, rounded to 2667.
        QTest::newRow("portrait") << QSize(3000, 4000) << QSize(1500, 2000);
        QTest::newRow("landscape") << QSize(4000, 3000) << QSize(2667, 2000);
        // A picture already under the height limit keeps its size.
        QTest::newRow("low") << QSize(4000, 1500) << QSize(4000, 1500);
        // A width landing on a half rounds to even: 5 × 0.5 = 2.5 gives 2 and 7 × 0.5 = 3.5 gives
        // 4.
        QTest::newRow("half to even down") << QSize(5, 4000) << QSize(2, 2000);
        QTest::newRow("half to even up") << QSize(7, 4000) << QSize(4, 2000);
    }
    void shrinkSizes()
    {
        QFETCH(QSize, source);
        QTEST(shrunkSize(source, kPhotoMaxHeight), "stored");
    }

    void shrinkWritesJpeg()
    {
        const QString src = m_dir->filePath(QStringLiteral("big.jpg"));
        const QString dst = m_dir->filePath(QStringLiteral("small.jpg"));
        writeImage(src, QSize(4000, 3000), "JPEG");
        // An empty result means success; otherwise it is an error text.
        QVERIFY(ShrinkJpeg(src, dst, kPhotoMaxHeight).isEmpty());
        QImageReader reader(dst);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(2667, 2000));
    }

    void storePhotoNames()
    {
        QDir().mkpath(m_data.FotoDir);
        const QString jpg = m_dir->filePath(QStringLiteral("Dish.JPG"));
        const QString bmp = m_dir->filePath(QStringLiteral("dish.bmp"));
        writeImage(jpg, QSize(40, 30), "JPEG");
        writeImage(bmp, QSize(40, 30), "BMP");
        // The comma locale's text of the number, with its separator dropped, becomes the base
        // name.
        const QString base = photoBaseName(46370.4375, UserLocale::comma());
        QCOMPARE(base, QStringLiteral("463704375"));

        const StoredPhoto a = StorePhoto(m_data, jpg, base);
        // The stored copy is the base name with _B and the source's extension, case kept.
        QCOMPARE(QFileInfo(a.path).fileName(), QStringLiteral("463704375_B.JPG"));
        // The same name again never replaces the first copy.
        const StoredPhoto b = StorePhoto(m_data, jpg, base);
        // A second copy under the same base gets _1 before _B, and the first copy stays.
        QCOMPARE(QFileInfo(b.path).fileName(), QStringLiteral("463704375_1_B.JPG"));
        QVERIFY(QFile::exists(a.path));
        // A bitmap is converted and its copy named as the JPEG it is.
        const StoredPhoto c = StorePhoto(m_data, bmp, QStringLiteral("x"));
        // A bitmap is stored converted, so its copy gets a jpg extension.
        QCOMPARE(QFileInfo(c.path).fileName(), QStringLiteral("x_B.jpg"));
        QCOMPARE(QImageReader(c.path).format(), QByteArray("jpeg"));
    }

    void unreadablePictureChangesNothing()
    {
        const QString bad = m_dir->filePath(QStringLiteral("broken.jpg"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        m_data.catalogue.editTipList()[2].Bludi[0].Foto = QStringLiteral("old_B.jpg");
        queue(m_ui.files, {bad});
        QString last;
        FixedClock clock;
        // An unreadable picture is refused: the dish keeps its old photo, one message names the
        // file, nothing is marked modified and the photo folder stays empty.
        QVERIFY(!addDishPhoto(env(), clock, UserLocale::comma(), 2, 0, last));
        QCOMPARE(m_data.catalogue.editTipList()[2].Bludi[0].Foto, QStringLiteral("old_B.jpg"));
        QCOMPARE(m_ui.boxes.size(), 1);
        QVERIFY(m_ui.boxes[0].text.contains(QStringLiteral("broken.jpg")));
        QVERIFY(!m_data.saveState.isModified());
        QCOMPARE(QDir(m_data.FotoDir).entryList(QDir::Files), QStringList{});
    }

    void addAndRemovePhoto()
    {
        const QString pic = m_dir->filePath(QStringLiteral("p.jpeg"));
        writeImage(pic, QSize(30, 20), "JPEG");
        queue(m_ui.files, {pic});
        QString last;
        FixedClock clock;
        // The picture's path is remembered in last for the next file choice.
        QVERIFY(addDishPhoto(env(), clock, UserLocale::comma(), 2, 0, last));
        QCOMPARE(last, pic);
        const QString stored = m_data.catalogue.editTipList()[2].Bludi[0].Foto;
        QVERIFY(stored.startsWith(m_data.FotoDir));
        QVERIFY(stored.endsWith(QStringLiteral("_B.jpeg")));
        QCOMPARE(readablePhoto(m_data, stored), stored);

        // Stored as a bare name: still found and deleted.
        m_data.catalogue.editTipList()[2].Bludi[0].Foto = QFileInfo(stored).fileName();
        // A bare stored name is resolved in the photo folder, so the copy there is deleted.
        QVERIFY(removeDishPhoto(env(), 2, 0));
        QVERIFY(!QFile::exists(stored));
        QVERIFY(m_data.catalogue.editTipList()[2].Bludi[0].Foto.isEmpty());

        // A name outside the photo folder is the user's own file: it is only unlinked.
        m_data.catalogue.editTipList()[2].Bludi[1].Foto = pic;
        // A photo outside the photo folder is only unlinked from the dish and its file stays, also
        // when reached as ../ from the photo folder.
        QVERIFY(removeDishPhoto(env(), 2, 1));
        QVERIFY(QFile::exists(pic));
        QVERIFY(m_data.catalogue.editTipList()[2].Bludi[1].Foto.isEmpty());
        m_data.catalogue.editTipList()[2].Bludi[1].Foto = QStringLiteral("../p.jpeg");
        QVERIFY(removeDishPhoto(env(), 2, 1));
        QVERIFY(QFile::exists(pic));
    }

    // A stored name is found in the photo folder, a relative path too; only regular files show.
    void photoPathsResolveInThePhotoFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // relative to the program folder; absolute stays
        // Relative names resolve against the foto folder of the program folder, so .. leaves it;
        // absolute paths stay as they are.
        QTest::newRow("bare") << QStringLiteral("a_B.jpg") << QStringLiteral("foto/a_B.jpg");
        QTest::newRow("up one") << QStringLiteral("../p.jpeg") << QStringLiteral("p.jpeg");
        QTest::newRow("sub folder") << QStringLiteral("sub/a.jpg") << QStringLiteral("foto/sub/a.jpg");
        QTest::newRow("absolute") << QStringLiteral("/srv/pictures/a.jpg") << QStringLiteral("/srv/pictures/a.jpg");
    }
    void photoPathsResolveInThePhotoFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const QString want = QDir::isAbsolutePath(expected) ? expected : m_dir->filePath(expected);
        QCOMPARE(QDir::cleanPath(resolvePhoto(m_data, name)), want);
        // Only the row whose file can exist checks that readablePhoto returns it.
        if (name == QLatin1String("../p.jpeg")) {
            QDir().mkpath(m_data.FotoDir); // made at every start
            writeImage(m_dir->filePath(QStringLiteral("p.jpeg")), QSize(10, 10), "JPEG");
            QCOMPARE(QDir::cleanPath(readablePhoto(m_data, name)), want);
        }
    }

#ifdef Q_OS_UNIX
    // A pipe named like a photo must not block a read: readablePhoto shows nothing, ShrinkJpeg
    // gives an error text and photoFileName falls back to the .jpg extension.
    void photoNamingAPipeIsNotShown()
    {
        QDir().mkpath(m_data.FotoDir);
        const QString fifo = QDir(m_data.FotoDir).filePath(QStringLiteral("pipe_B.jpg"));
        QVERIFY(hostile::makeFifo(fifo));
        QString shown = QStringLiteral("?");
        QVERIFY(!hostile::blockedOnFifo(fifo, [&] { shown = readablePhoto(m_data, QStringLiteral("pipe_B.jpg")); }));
        QCOMPARE(shown, QString());
        QVERIFY(!hostile::blockedOnFifo(
            fifo, [&] { shown = ShrinkJpeg(fifo, m_dir->filePath(QStringLiteral("o.jpg")), 2000); }));
        QVERIFY(!shown.isEmpty()); // an error text
        QVERIFY(!hostile::blockedOnFifo(fifo, [&] { shown = photoFileName(QStringLiteral("b"), fifo); }));
        QCOMPARE(shown, QStringLiteral("b_B.jpg"));
    }
#endif

    void viewerSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("window");
        // The window here is 50 px taller than the 400x300 picture; wider or taller pictures give
        // smaller windows within 1000x740.
        QTest::newRow("small") << QSize(400, 300) << QSize(400, 350);
        QTest::newRow("wide") << QSize(2000, 1000) << QSize(950, 525);
        QTest::newRow("tall") << QSize(600, 1280) << QSize(300, 690);
    }
    void viewerSize()
    {
        QFETCH(QSize, picture);
        QTEST(RamerForm(picture, QSize(1000, 740)), "window");
    }
};

// Runs the tests without a display, as none of them shows a window.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
