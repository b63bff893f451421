/*
 * Holds the table of looks and turns each look's four colours into a full palette by blending
 * them. applySkin switches the application to Fusion when needed and sets the palette for every
 * window. skinName takes the look's name from the language texts, falling back to the table's
 * Russian name.
 */
#include "app/skins.h"

#include "common/textsource.h"
#include "lang/uilines.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace pavrel {

namespace {

struct SkinDef
{
    const char16_t* name;
    QRgb window;
    QRgb base;
    QRgb text;
    QRgb highlight;
    bool dark;
};

// Russian name (its language line is lines::FirstSkinName + index), window, list background,
// text and selection colours of each look.
constexpr SkinDef kSkins[kSkinCount] = {
    {u"Классический", 0xefefef, 0xffffff, 0x000000, 0x3072c8, false},
    {u"Серебро", 0xe4e6ea, 0xfbfbfc, 0x1e1e1e, 0x6c7a8c, false},
    {u"Небо", 0xdce9f7, 0xf7fbff, 0x0f2440, 0x2f7bd8, false},
    {u"Море", 0xd3ecec, 0xf4ffff, 0x0b3333, 0x138d90, false},
    {u"Луг", 0xe0eed6, 0xf8fff2, 0x1d3312, 0x4f9a2c, false},
    {u"Песок", 0xf1e7d0, 0xfffbf0, 0x3a2d10, 0xc08a2b, false},
    {u"Офис", 0xe8ecf2, 0xffffff, 0x14202e, 0x2b579a, false},
    {u"Персик", 0xf8e2d4, 0xfff7f2, 0x40200f, 0xe07a3f, false},
    {u"Лаванда", 0xe7e1f3, 0xfbf9ff, 0x261a3d, 0x7b5cc4, false},
    {u"Роза", 0xf6dde4, 0xfff6f8, 0x3d1320, 0xc2436a, false},
    {u"Мята", 0xdaf1e6, 0xf5fffa, 0x0f3322, 0x2e9e6b, false},
    {u"Лимон", 0xf6f1c8, 0xfffdeb, 0x333000, 0xb3a100, false},
    {u"Графит", 0x3a3d42, 0x2a2c30, 0xe6e6e6, 0x5c8ddb, true},
    {u"Ночь", 0x22262e, 0x1a1d23, 0xdfe3ea, 0x3b78c2, true},
    {u"Уголь", 0x2b2b2b, 0x1f1f1f, 0xececec, 0xd08a2b, true},
    {u"Вишня", 0x3a2226, 0x2a181b, 0xf1e1e3, 0xc2435a, true},
    {u"Хвоя", 0x223127, 0x18231c, 0xe1efe5, 0x3f9a5c, true},
    {u"Глубина", 0x1e2a3a, 0x152030, 0xdde8f5, 0x2f88d8, true},
    {u"Шоколад", 0x3b2e26, 0x2c221c, 0xf0e6dd, 0xb07a4a, true},
    {u"Сумерки", 0x2f2a3d, 0x231f2e, 0xe8e3f3, 0x8a6ad0, true},
    {u"Кофе с молоком", 0xe9ded3, 0xfaf5f0, 0x33261a, 0x8a5a34, false},
    {u"Бирюза", 0xcfeef0, 0xf0feff, 0x063236, 0x119aa5, false},
    {u"Гранит", 0xd6d6d6, 0xf2f2f2, 0x202020, 0x505a66, false},
    {u"Контраст", 0x000000, 0x000000, 0xffffff, 0xffff00, true},
};

// Blends channel by channel in a straight line: t = 0 gives a and t = 1 gives b. For example,
// white and black at 0.5 give (0.5, 0.5, 0.5). The result is always opaque.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(a.redF() * (1 - t) + b.redF() * t, a.greenF() * (1 - t) + b.greenF() * t,
                            a.blueF() * (1 - t) + b.blueF() * t);
}

} // namespace

QString skinName(int index, const TextSource& texts)
{
    if (index < 0 || index >= kSkinCount)
        return QString();
    // An empty language line means the active language has no name for the look, so the table's
    // own name is used.
    const QString name = texts.UiText(lines::FirstSkinName + index);
    return name.isEmpty() ? QString::fromUtf16(kSkins[index].name) : name;
}

QPalette skinPalette(int index)
{
    // The index is clamped here, so -5 gives the first look and 99 the last, while skinName and
    // applySkin refuse such indexes.
    const SkinDef& s = kSkins[qBound(0, index, kSkinCount - 1)];
    const QColor window(s.window), base(s.base), text(s.text), highlight(s.highlight);
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    // Alternate rows sit halfway between list and window colours, for example ffffff and efefef
    // give f7f7f7 for the first look. Buttons are 30% of the way from the window colour toward the
    // list colour.
    p.setColor(QPalette::AlternateBase, mix(base, window, 0.5));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, mix(window, base, 0.3));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, highlight);
    // Selected text is black only when the index passed is exactly the last look and that look is
    // dark; in every other case it is white.
    p.setColor(QPalette::HighlightedText, s.dark && index == kSkinCount - 1 ? QColor(Qt::black) : QColor(Qt::white));
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, mix(text, base, 0.5));
    // Links are lightened on dark looks and darkened on light ones, so they stand apart from the
    // background.
    p.setColor(QPalette::Link, s.dark ? highlight.lighter(140) : highlight.darker(120));
    // Disabled text is moved 55% toward its background: toward the list colour in lists, and
    // toward the window colour on labels and buttons.
    p.setColor(QPalette::Disabled, QPalette::Text, mix(text, base, 0.55));
    p.setColor(QPalette::Disabled, QPalette::WindowText, mix(text, window, 0.55));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, mix(text, window, 0.55));
    return p;
}

bool applySkin(int index)
{
    if (index < 0 || index >= kSkinCount)
        return false;
    // Setting a style polishes every widget again: only when it is not Fusion already.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(style);
    // The palette is set on every valid call, including when the style is already Fusion.
    QApplication::setPalette(skinPalette(index));
    return true;
}

} // namespace pavrel
