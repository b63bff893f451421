// The owners of the program-wide data announce a change once, after it, and never a read.

#include "data/appdata.h"
#include "data/reqfiles.h"
#include "support/sampledata.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <utility>

using namespace pavrel;

using OwnerOf = std::function<const DataOwner&(const AppData&)>;
using Action = std::function<void(AppData&)>;
Q_DECLARE_METATYPE(OwnerOf)
Q_DECLARE_METATYPE(Action)

namespace {

// Delivers the announcements waiting in the event loop.
int announced(QSignalSpy& spy)
{
    // Runs pending events first, since announcements reach the spy only through the event loop;
    // the count is cumulative since the spy was made.
    QCoreApplication::processEvents();
    return int(spy.count());
}

} // namespace

class TestOwners : public QObject
{
    Q_OBJECT

private slots:
    // Each row names an owner, a read touching only that owner, and a change that must give
    // exactly one announcement on that owner alone.
    void changeIsAnnouncedReadIsNot_data()
    {
        QTest::addColumn<OwnerOf>("owner");
        QTest::addColumn<Action>("read");
        QTest::addColumn<Action>("change");
        // Swallows the read results, so the getters run while their values go unused.
        const auto ignore = [](auto&&...) {};

        QTest::newRow("catalogue") << OwnerOf([](const AppData& d) -> const DataOwner& {
            return d.catalogue;
        }) << Action([=](AppData& d) { ignore(d.catalogue.tipList().size(), std::as_const(d).CurBl()); })
                                   << Action([](AppData& d) { d.catalogue.editTipList().append(AListTip{}); });
        QTest::newRow("current") << OwnerOf([](const AppData& d) -> const DataOwner& {
            return d.current;
        }) << Action([=](AppData& d) { ignore(d.current.curLines().size(), d.current.curSkidka()); })
                                 << Action([](AppData& d) { d.current.setCurSkidka(7); });
        QTest::newRow("history") << OwnerOf([](const AppData& d) -> const DataOwner& {
            return d.history;
        }) << Action([=](AppData& d) { ignore(d.history.mtyList().size(), d.history.historyLoaded()); })
                                 << Action([](AppData& d) { LoadHistory(d); }); // no file: loaded, empty
        QTest::newRow("selection") << OwnerOf([](const AppData& d) -> const DataOwner& {
            return d.selection;
        }) << Action([=](AppData& d) { ignore(d.selection.curTipIndex(), d.selection.curKart()); })
                                   << Action([](AppData& d) { d.selection.setCurKart(newKart()); });
        QTest::newRow("texts") << OwnerOf([](const AppData& d) -> const DataOwner& {
            return d.texts;
        }) << Action([=](AppData& d) {
            ignore(d.texts.mestoList().size(), d.texts.primList().size());
        }) << Action([](AppData& d) { d.texts.editPrimList().append({QStringLiteral("Без лука")}); });
        QTest::newRow("save state") << OwnerOf([](const AppData& d) -> const DataOwner& {
            return d.saveState;
        }) << Action([=](AppData& d) { ignore(d.saveState.isModified(), d.saveState.damagedAtStart()); })
                                    << Action([](AppData& d) { d.SetModified(); });
    }

    void changeIsAnnouncedReadIsNot()
    {
        QFETCH(OwnerOf, owner);
        QFETCH(Action, read);
        QFETCH(Action, change);
        // A temporary, empty program directory, so file-based actions such as LoadHistory find
        // nothing.
        QTemporaryDir dir;
        AppData data;
        data.setProgramDir(dir.path());
        // Fills the catalogue and selection so the read actions run on real entries.
        data.catalogue.replace(sample::catalogue(2, 3, 2, 11), {});
        data.selection.setCurTipIndex(0);
        data.selection.setCurBlIndex(1);
        QCoreApplication::processEvents(); // the set-up's own announcements

        // The spy watches only the notifier of the owner under test.
        QSignalSpy spy(owner(data).notifier(), &OwnerSignal::changed);
        read(data);
        QCOMPARE(announced(spy), 0);

        change(data);
        QCOMPARE(spy.count(), 0); // not while the change may still be under way
        // One announcement once the events run, and a second pass adds none.
        QCOMPARE(announced(spy), 1);
        QCOMPARE(announced(spy), 1);
    }

    // A run of changes is announced once; a value set again is no change.
    void changesAreAnnouncedOnce()
    {
        AppData data;
        QSignalSpy spy(data.current.notifier(), &OwnerSignal::changed);
        data.current.setCurSkidka(0);
        QCOMPARE(announced(spy), 0);
        // Three changes made before any events run must give a single announcement.
        data.current.startNew(45000.5);
        data.current.editCurLines().append(sample::line(QStringLiteral("Борщ"), 120.0, 2));
        data.current.setCurSkidka(5);
        QCOMPARE(announced(spy), 1);
        QCOMPARE(data.current.curLines().size(), 1);
    }

    // A copy holds the data but not the listeners; taking another's data is a change.
    void copiesKeepTheirOwnListeners()
    {
        AppData data;
        data.texts.editMestoList().append({QStringLiteral("Терраса")});
        QCoreApplication::processEvents();
        QSignalSpy spy(data.texts.notifier(), &OwnerSignal::changed);

        // The copy's change must not reach the spy on the original, and the original keeps its
        // entry.
        AppData copy = data;
        QCOMPARE(copy.texts.mestoList().size(), 1);
        copy.texts.editMestoList().clear();
        QCOMPARE(announced(spy), 0);
        QCOMPARE(data.texts.mestoList().size(), 1);

        // Assigning the copy over the original empties its list and counts as one change on the
        // original's notifier.
        data = copy;
        QVERIFY(data.texts.mestoList().isEmpty());
        QCOMPARE(announced(spy), 1);
    }
};

QTEST_GUILESS_MAIN(TestOwners)
#include "tst_owners.moc"
