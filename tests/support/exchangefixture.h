/*
 * Builds a catalogue for the exchange tests and compares exchange rows field by field.
 * RussianTexts serves built-in table 0 and the Russian derived texts through TextSource.
 * fixtureDish and fixtureType assemble dishes and used types, and awkwardCatalogue combines them
 * into two types whose names and numbers stress quoting, separators, line breaks and
 * floating-point text. catalogueData puts that catalogue into an AppData whose program folder has
 * been set, and sameRows names the first row that differs and its differing fields.
 */
#pragma once
// A catalogue whose names hold Cyrillic, quotes, semicolons and line breaks, and what the
// exchange tests compare it by.

#include "catalogue/catalogueexchange.h"
#include "common/textsource.h"
#include "lang/languages.h"

#include <QDir>

namespace pavrel {

// The Russian table as the program has it.
class RussianTexts : public TextSource
{
public:
    // An index outside the table gives an empty string.
    QString UiText(int index) const override { return m_table.value(index); }
    const DerivedTexts& derived() const override { return m_derived; }

private:
    QStringList m_table = builtInTable(0);
    DerivedTexts m_derived = DerivedTexts::russian();
};

inline AListBl fixtureDish(const QString& name, double portion, const QString& unit, double price, quint8 section,
                           const QStringList& kart = {}, const QString& foto = {})
{
    AListBl b;
    b.Naim_Bl = name;
    b.Porciy = portion;
    b.Naim_ED = unit;
    b.Cena = price;
    b.Otvets = section;
    b.Foto = foto;
    KartList lines;
    for (const QString& line : kart)
        lines.append(AListKart{0, line, true, false});
    b.Kart = newKart(lines);
    return b;
}

inline AListTip fixtureType(const QString& name, QList<AListBl> dishes)
{
    AListTip tip;
    tip.Tip_Isp = true;
    tip.Naim_Tip = name;
    tip.Bludi = std::move(dishes);
    return tip;
}

// Names with Cyrillic, quotes, semicolons and line breaks; prices no short decimal text holds.
inline QList<AListTip> awkwardCatalogue(const QString& fotoDir)
{
    // One photo lies inside fotoDir, one outside it, and the other dishes have none.
    return {
        fixtureType(
            QStringLiteral("Супы; первые блюда"),
            {fixtureDish(
                 QStringLiteral("Борщ \"Украинский\""), 350, QStringLiteral("г"), 420.5, 0,
                 {QStringLiteral("свёкла 80 г"), QStringLiteral("сметана \"20%\""), QStringLiteral("  укроп  ")},
                 QDir(fotoDir).filePath(QStringLiteral("45123_B.jpg"))),
             fixtureDish(QStringLiteral("Уха\nпо-царски"), 0.1 + 0.2, QStringLiteral("мл"), 1e-7, 2),
             fixtureDish(QStringLiteral("Щи;кислые"), 300, QString(), 0, 1, {}, QStringLiteral("/elsewhere/щи.jpg"))}),
        fixtureType(QStringLiteral("  Напитки \"Лето\"\r\nи зима "),
                    {fixtureDish(QStringLiteral("Морс «Клюква»; 0,5"), 500, QStringLiteral("мл"), 1234567.89, 1,
                                 {QStringLiteral("клюква"), QStringLiteral("сахар;")})}),
    };
}

inline AppData catalogueData(const QString& dir)
{
    AppData d;
    d.setProgramDir(dir);
    // The catalogue is built after setProgramDir, using d.FotoDir as it stands at that point.
    d.catalogue.editTipList() = awkwardCatalogue(d.FotoDir);
    return d;
}

inline bool sameRows(const QList<ExchangeRow>& a, const QList<ExchangeRow>& b, QString& why)
{
    // A size mismatch is reported before any row is compared.
    if (a.size() != b.size()) {
        why = QStringLiteral("%1 rows against %2").arg(a.size()).arg(b.size());
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        const ExchangeRow& x = a.at(i);
        const ExchangeRow& y = b.at(i);
        // Each differing field adds its name and each equal one adds an empty string. With spaces
        // and simplified, a differing portion and price read "portion price".
        const QStringList differ =
            QStringList{x.type != y.type ? QStringLiteral("type") : QString(),
                        x.name != y.name ? QStringLiteral("name") : QString(),
                        x.portion != y.portion ? QStringLiteral("portion") : QString(),
                        x.unit != y.unit ? QStringLiteral("unit") : QString(),
                        x.price != y.price ? QStringLiteral("price") : QString(),
                        x.section != y.section ? QStringLiteral("section") : QString(),
                        x.composition != y.composition ? QStringLiteral("composition") : QString(),
                        x.photo != y.photo ? QStringLiteral("photo") : QString()};
        // Joined with nothing, the list is empty only when no field differs.
        if (!differ.join(QString()).isEmpty()) {
            why = QStringLiteral("row %1 (%2): %3").arg(i).arg(x.name, differ.join(QLatin1Char(' ')).simplified());
            return false;
        }
    }
    return true;
}

} // namespace pavrel
