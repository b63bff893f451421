// A 500-dish decorated menu (20 types of 25 dishes, with compositions and photos) built and
// written to DOCX and to PDF; beside it, when LibreOffice is installed, its own headless
// conversion of that DOCX to PDF.

#include "common/textsource.h"
#include "data/appdata.h"
#include "output/documents/decoratedmenu.h"
#include "output/word/worddocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pavrel;

namespace {

// 20 types of 25 dishes make the 500 dishes, and every type shares the same 25 photos.
constexpr int kTypes = 20;
constexpr int kDishesPerType = 25;

// Returns a fixed heading for one text index and an empty string for every other; the derived
// texts are the Russian set.
class RussianTexts : public TextSource
{
public:
    QString UiText(int index) const override { return index == 664 ? QStringLiteral("УТВЕРЖДАЮ") : QString(); }
    const DerivedTexts& derived() const override { return m_texts; }

private:
    DerivedTexts m_texts = DerivedTexts::russian();
};

// The static lambda makes the directory and its images only on the first call; later calls just
// return the directory.
QTemporaryDir& photoDir()
{
    static QTemporaryDir dir;
    static bool made = [] {
        for (int i = 0; i < kDishesPerType; ++i) {
            QImage image(480, 360, QImage::Format_RGB32);
            // The hue steps by 14 degrees, so the 25 images all differ, from 0 up to 336 for the
            // last.
            image.fill(QColor::fromHsv((i * 14) % 360, 160, 200));
            image.save(dir.filePath(QStringLiteral("dish%1.jpg").arg(i)), "JPEG", 85);
        }
        return true;
    }();
    Q_UNUSED(made);
    return dir;
}

void fillCatalogue(AppData& data)
{
    data.FotoDir = photoDir().path();
    // Cleared first because build refills the catalogue on every call; without this each iteration
    // would add another 500 dishes.
    data.catalogue.editTipList().clear();
    const QStringList products{QStringLiteral("картофель"), QStringLiteral("морковь"), QStringLiteral("лук"),
                               QStringLiteral("говядина"),  QStringLiteral("сметана"), QStringLiteral("укроп"),
                               QStringLiteral("сыр"),       QStringLiteral("томаты")};
    for (int t = 0; t < kTypes; ++t) {
        AListTip tip;
        tip.Naim_Tip = QStringLiteral("Раздел меню %1").arg(t + 1);
        tip.Tip_Isp = true;
        for (int d = 0; d < kDishesPerType; ++d) {
            AListBl bl;
            bl.Naim_Bl = QStringLiteral("Блюдо %1 раздела %2 по-домашнему").arg(d + 1).arg(t + 1);
            // Across a type's 25 dishes, portions run from 150 to 174 and prices from 120 to 300
            // in steps of 7.5.
            bl.Porciy = 150 + d;
            bl.Naim_ED = QStringLiteral("г");
            bl.Cena = 120 + 7.5 * d;
            // Dish d of every type uses photo d, which photoDir has already made.
            bl.Foto = QStringLiteral("dish%1.jpg").arg(d);
            KartList lines;
            for (int k = 0; k < 3 + d % 4; ++k)
                lines << AListKart{k, products.at((d + k) % products.size()), true, false};
            bl.Kart = newKart(lines);
            tip.Bludi << bl;
        }
        data.catalogue.editTipList() << tip;
    }
    data.cfg.EstName = QStringLiteral("Ресторан «Небо»");
    data.cfg.MenuApprovalOn = true;
    data.cfg.MenuDatesOn = true;
    data.cfg.MenuDateFrom = 46000;
    data.cfg.MenuDateTo = 46007;
}

void build(WordDocument& doc, DecoratedMenuKind kind, bool joined)
{
    // Data, texts and locale are made once, but fillCatalogue still runs on each call, so every
    // measured build includes refilling the catalogue.
    static AppData data;
    static RussianTexts texts;
    static const UserLocale locale = UserLocale::comma();
    fillCatalogue(data);
    data.cfg.MenuJoinComposition = joined;
    // A fixed date keeps the built menu the same on every run.
    MenuEnv env{data, texts, locale, QDate(2026, 12, 14), QStringLiteral("dd.MM.yyyy"), {}};
    buildDecoratedMenu(doc, kind, env);
}

// Every iteration writes over these same two files in the temporary directory.
const QString kDocx = QDir::temp().filePath(QStringLiteral("bench_decoratedmenu.docx"));
const QString kPdf = QDir::temp().filePath(QStringLiteral("bench_decoratedmenu.pdf"));

void BM_ColourfulToDocxAndPdf(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        WordDocument doc;
        build(doc, DecoratedMenuKind::Colourful, true);
        QString error;
        benchmark::DoNotOptimize(doc.saveNative(kDocx, &error));
        benchmark::DoNotOptimize(doc.savePdf(kPdf, &error));
        // The page count reported is the one from the last iteration.
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ColourfulToDocxAndPdf)->Unit(benchmark::kMillisecond);

void BM_IllustratedBuild(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        WordDocument doc;
        build(doc, DecoratedMenuKind::Illustrated, true);
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_IllustratedBuild)->Unit(benchmark::kMillisecond);

void BM_IllustratedToDocx(benchmark::State& state)
{
    for (auto _ : state) {
        WordDocument doc;
        build(doc, DecoratedMenuKind::Illustrated, true);
        QString error;
        benchmark::DoNotOptimize(doc.saveNative(kDocx, &error));
    }
}
BENCHMARK(BM_IllustratedToDocx)->Unit(benchmark::kMillisecond);

void BM_IllustratedToDocxAndPdf(benchmark::State& state)
{
    int pages = 0;
    for (auto _ : state) {
        WordDocument doc;
        build(doc, DecoratedMenuKind::Illustrated, true);
        QString error;
        benchmark::DoNotOptimize(doc.saveNative(kDocx, &error));
        benchmark::DoNotOptimize(doc.savePdf(kPdf, &error));
        pages = doc.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_IllustratedToDocxAndPdf)->Unit(benchmark::kMillisecond);

// LibreOffice's own conversion of the illustrated menu's DOCX (the office program's start
// included, as a user who converts a file pays it; its profile is set up beforehand).
void BM_LibreOfficeDocxToPdf(benchmark::State& state)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // When soffice is not on the search path, the benchmark is skipped with an error instead of
    // measured.
    if (soffice.isEmpty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    {
        // The DOCX is written once, outside timing, in its own scope, so the document is gone
        // before conversion starts.
        WordDocument doc;
        build(doc, DecoratedMenuKind::Illustrated, true);
        QString error;
        doc.saveNative(kDocx, &error);
    }
    QTemporaryDir out;
    QTemporaryDir profile;
    auto convert = [&] {
        QProcess p;
        // A temporary user installation keeps the conversion away from the user's own office
        // profile.
        p.start(soffice,
                {QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"),
                 QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), out.path(), kDocx});
        p.waitForFinished(600000);
    };
    convert(); // the first run sets up the profile
    for (auto _ : state)
        convert();
}
// Exactly three timed conversions run.
BENCHMARK(BM_LibreOfficeDocxToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is set only when none is given, so the environment can choose
    // another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The gui application exists for the whole run, before any benchmark makes images or
    // documents.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
