// The menu style chooser of the settings: presets, saved styles, export, import and the thumbnail.

#include "app/settingspages.h"

#include "app/apptexts.h"
#include "common/messages.h"
#include "common/uiport.h"
#include "output/documents/decoratedmenu.h"
#include "output/word/worddocument.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace pavrel {

namespace {

// Wraps a Latin-1 C string as a QString; used for the object names by which the panel's widgets
// are registered and later found again.
QString latinText(const char* s)
{
    return QString::fromLatin1(s);
}

} // namespace

// Builds the column of label, chooser, thumbnail and three buttons, capped at 170 pixels wide. The
// chooser and the thumbnail are registered under object names because fillStyleChooser,
// exportMenuStyle and refreshThumbnail find them only through control(). When a lookup fails,
// those methods return or fall back quietly.
QWidget* SettingsPages::buildStylePanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(latinText("Panel_MenuStyle"));
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    panel->setMaximumWidth(170); // the page's options keep the room they need at the default size
    v->addWidget(label("Label_MenuStyle", panel));
    auto* chooser = reg(new QComboBox(panel), latinText("ComboBox_MenuStyle"));
    // The chooser's width is set by ten characters instead of by its longest entry, so a long
    // saved style name cannot widen the panel past its cap.
    chooser->setMinimumContentsLength(10);
    chooser->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    v->addWidget(chooser);
    // Only a choice of the user's puts a style into the controls; filling the list does not.
    connect(chooser, &QComboBox::activated, this, &SettingsPages::chooseMenuStyle);
    // Runs after the chooser is registered, because fillStyleChooser looks it up by name and does
    // nothing when it is not found.
    fillStyleChooser();
    auto* thumbnail = reg(new QLabel(panel), latinText("Image_MenuStyle"));
    // refreshThumbnail paints the first menu page into this fixed frame, scaled to fit and
    // centred, so changing the size changes only the scale.
    thumbnail->setFixedSize(150, 212);
    thumbnail->setFrameShape(QFrame::Box);
    thumbnail->setAlignment(Qt::AlignCenter);
    v->addWidget(thumbnail);
    connect(button("Button_SaveMenuStyle", panel), &QPushButton::clicked, this, &SettingsPages::saveMenuStyleAs);
    connect(button("Button_ExportMenuStyle", panel), &QPushButton::clicked, this, &SettingsPages::exportMenuStyle);
    connect(button("Button_ImportMenuStyle", panel), &QPushButton::clicked, this, &SettingsPages::importMenuStyle);
    // The buttons were connected through button(); here they are found again by name through
    // control() to put them into the layout below the thumbnail.
    for (const char* name : {"Button_SaveMenuStyle", "Button_ExportMenuStyle", "Button_ImportMenuStyle"})
        v->addWidget(control(latinText(name)));
    v->addStretch(1);
    return panel;
}

// Own settings first, then the presets, then the user's saved styles; the one the settings on
// the page match is selected.
void SettingsPages::fillStyleChooser()
{
    auto* chooser = control<QComboBox>("ComboBox_MenuStyle");
    if (!chooser)
        return;
    QString error;
    // The saved styles are read again from ProgramDir on every fill, so a style just saved or
    // imported appears. m_savedStyles must keep the same order as the items added below, because
    // chooseMenuStyle and refreshThumbnail turn a chooser index back into a style by position.
    m_savedStyles = readSavedMenuStyles(m_shell.data.ProgramDir, &error);
    // While the flag is set, refreshThumbnail leaves the chooser's selection alone, so it cannot
    // reset an index that is still being rebuilt.
    m_fillingStyles = true;
    chooser->clear();
    chooser->addItem(m_shell.lang.UiText(apptext::OwnMenuStyle));
    for (const MenuStyle& p : menuStylePresets())
        chooser->addItem(p.displayName(m_shell.lang));
    for (const MenuStyle& s : m_savedStyles)
        chooser->addItem(s.name);
    const Settings now = pendingSettings();
    int index = 0;
    const QList<MenuStyle>& presets = menuStylePresets();
    // The item layout is: index 0 is the user's own settings, 1..P are the P presets, and the
    // saved styles follow. The loop stops at the first match, so a preset wins over an equal saved
    // style. Example: with 3 presets and 2 saved styles, a match on the second saved style gives i
    // = 4 and index 5. When nothing matches, index 0 stays selected.
    for (int i = 0; i < presets.size() + m_savedStyles.size() && index == 0; ++i)
        if (matchesMenuStyle(i < presets.size() ? presets[i] : m_savedStyles[i - presets.size()], now))
            index = i + 1;
    chooser->setCurrentIndex(index);
    m_fillingStyles = false;
}

// Starts from the stored configuration and lays the controls' current state and the pending font
// slots over it. The result is what would be saved, while m_shell.data.cfg itself is left
// untouched.
Settings SettingsPages::pendingSettings() const
{
    Settings s = m_shell.data.cfg;
    controlsToSettings(readState(), m_pending, s, m_shell.locale);
    return s;
}

void SettingsPages::putStyleIntoControls(const MenuStyle& style)
{
    // The style is applied on top of the pending settings rather than the stored ones, so unsaved
    // edits to settings outside the style survive.
    Settings s = pendingSettings();
    applyMenuStyle(style, s);
    // m_pending takes the style's font slots before showSlotColours, so the colour swatches show
    // the new slots.
    m_pending = s.FontSlots;
    showSlotColours();
    // Only the controls of the style's settings change; edits elsewhere stay as typed.
    const ControlState all = settingsToControls(s, m_shell.locale);
    ControlState mine;
    QStringList names;
    // The names are gathered from each setting of the style (plus its second control where it has
    // one) and from each font slot's alignment control. Only these controls are rewritten.
    for (QLatin1StringView name : menuStyleSettings())
        if (const SettingDef* def = findSetting(name)) {
            names << QString(def->control);
            if (!def->control2.isEmpty())
                names << QString(def->control2);
        }
    for (const FontSlotControl& f : fontSlotControls())
        names << QString(f.align);
    // A name that settingsToControls did not produce is skipped, so no control is written with an
    // empty value.
    for (const QString& name : names)
        if (all.contains(name))
            mine.insert(name, all.value(name));
    writeState(mine);
    // Enabling runs after the write, because the new values can switch dependent controls on or
    // off. The thumbnail is only scheduled, not drawn here.
    runEnabling();
    scheduleThumbnail();
}

void SettingsPages::chooseMenuStyle(int index)
{
    const QList<MenuStyle>& presets = menuStylePresets();
    // Index 0 (own settings) and any index past the list change nothing. Example with 3 presets:
    // index 2 gives presets[1], and index 4 gives m_savedStyles[0].
    if (index <= 0 || index > presets.size() + m_savedStyles.size())
        return;
    putStyleIntoControls(index <= presets.size() ? presets[index - 1] : m_savedStyles[index - 1 - presets.size()]);
}

void SettingsPages::saveMenuStyleAs()
{
    const std::optional<QString> name = m_shell.ui.inputText(m_shell.lang.UiText(apptext::MenuStyleLabel),
                                                             m_shell.lang.UiText(apptext::MenuStyleName), QString());
    // A cancelled prompt or a name of only blanks saves nothing. The stored name is trimmed and
    // cut to 60 characters.
    if (!name || name->trimmed().isEmpty())
        return;
    QString error;
    if (!saveMenuStyle(m_shell.data.ProgramDir, captureMenuStyle(pendingSettings(), name->trimmed().left(60)),
                       &error)) {
        ShowNotice(m_shell.ui, m_shell.lang,
                   m_shell.lang.UiText(apptext::MenuStyleNotSaved) + QLatin1Char('\n') + error, true);
        return;
    }
    // The refill re-reads the saved styles and selects the first entry that matches the controls,
    // which is the new style unless an equal preset comes before it.
    fillStyleChooser();
    PlayBeep(m_shell.ui, m_shell.data.cfg.SoundsOn);
}

void SettingsPages::exportMenuStyle()
{
    auto* chooser = control<QComboBox>("ComboBox_MenuStyle");
    // With own settings chosen (index 0), the exported style gets an empty name. importMenuStyle
    // then only applies it and does not keep it with the saved styles.
    const QString name = chooser && chooser->currentIndex() > 0 ? chooser->currentText() : QString();
    const QString filter = m_shell.lang.UiText(apptext::MenuStyles) + QStringLiteral("|*.") + kMenuStyleSuffix;
    const QString proposed =
        (name.isEmpty() ? m_shell.lang.UiText(apptext::MenuStyleLabel) : name) + QLatin1Char('.') + kMenuStyleSuffix;
    const std::optional<QString> path = m_shell.ui.chooseSaveFile(m_shell.lang.UiText(apptext::ExportMenuStyle), filter,
                                                                  m_shell.data.ProgramDir, proposed);
    if (!path)
        return;
    const QByteArray bytes = menuStyleToBytes(captureMenuStyle(pendingSettings(), name));
    // QSaveFile writes to a temporary file and replaces the target only on commit(). A failed
    // open, a short write or a failed commit leaves any existing file as it was and reports the
    // file's error text.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        ShowNotice(m_shell.ui, m_shell.lang,
                   m_shell.lang.UiText(apptext::MenuStyleNotSaved) + QLatin1Char('\n') + file.errorString(), true);
        return;
    }
    PlayBeep(m_shell.ui, m_shell.data.cfg.SoundsOn);
}

void SettingsPages::importMenuStyle()
{
    const QString filter = m_shell.lang.UiText(apptext::MenuStyles) + QStringLiteral("|*.") + kMenuStyleSuffix +
                           QStringLiteral("|All files|*.*");
    const std::optional<QString> path = m_shell.ui.chooseOpenFile(m_shell.lang.UiText(apptext::ImportMenuStyle), filter,
                                                                  m_shell.data.ProgramDir, QString());
    if (!path)
        return;
    QFile file(*path);
    QString error = QStringLiteral("cannot read the file");
    std::optional<MenuStyle> style;
    // A file that cannot be opened, or one larger than 1 MiB (1048576 bytes), is not parsed and is
    // reported with the default message. Otherwise menuStyleFromBytes sets the error text itself.
    if (file.open(QIODevice::ReadOnly) && file.size() <= 1024 * 1024)
        style = menuStyleFromBytes(file.readAll(), &error);
    if (!style) {
        ShowNotice(m_shell.ui, m_shell.lang,
                   m_shell.lang.UiText(apptext::BadMenuStyle) + QLatin1Char('\n') + QDir::toNativeSeparators(*path) +
                       QStringLiteral(": ") + error,
                   true);
        return;
    }
    // The imported style reaches the controls before any saving, so it is shown even when keeping
    // it fails.
    putStyleIntoControls(*style);
    // A named style is kept with the user's styles, so the chooser offers it from now on.
    if (!style->name.isEmpty() && saveMenuStyle(m_shell.data.ProgramDir, *style, &error))
        fillStyleChooser();
}

void SettingsPages::scheduleThumbnail()
{
    // Starting a QTimer that is already running restarts it, so a quick series of changes pushes
    // one refresh back instead of queuing several. Before the timer exists, nothing is scheduled.
    if (m_thumbnailTimer)
        m_thumbnailTimer->start();
}

void SettingsPages::refreshThumbnail()
{
    auto* thumbnail = control<QLabel>("Image_MenuStyle");
    if (!thumbnail)
        return;
    // The thumbnail and the chooser check both use the pending settings, not the stored ones, so
    // they follow edits that are not saved yet.
    const Settings cfg = pendingSettings();
    // The chooser follows the controls: a change that leaves the chosen style says so.
    if (auto* chooser = control<QComboBox>("ComboBox_MenuStyle"); chooser && !m_fillingStyles) {
        const QList<MenuStyle>& presets = menuStylePresets();
        const int i = chooser->currentIndex();
        // The index is turned back into a style the same way as in chooseMenuStyle. An index past
        // the saved styles gives no style and so leaves the selection as it is.
        const MenuStyle* chosen = i <= 0                ? nullptr
                                  : i <= presets.size() ? &presets[i - 1]
                                  : i - 1 - presets.size() < m_savedStyles.size()
                                      ? &m_savedStyles[i - 1 - presets.size()]
                                      : nullptr;
        if (chosen && !matchesMenuStyle(*chosen, cfg))
            chooser->setCurrentIndex(0);
    }
    AppData sample;
    sample.cfg = cfg;
    // The sample is laid out with MenuTypePerPage switched off, whatever the user's settings say.
    sample.cfg.MenuTypePerPage = false;
    // Enough of the catalogue to fill the first sheet in the smallest type; a large catalogue is
    // not laid out whole at every change.
    int dishes = 0;
    // Whole types are copied until the count of dishes marked by Blud_Isp, in types marked by
    // Tip_Isp, reaches 80. The count can overshoot: types of 50 and 40 such dishes give 90, and
    // the third type is not copied. Types without Tip_Isp are copied but add nothing to the count.
    for (const AListTip& tip : m_shell.data.catalogue.tipList()) {
        if (dishes >= 80)
            break;
        sample.catalogue.editTipList() << tip;
        if (tip.Tip_Isp)
            dishes +=
                int(std::count_if(tip.Bludi.cbegin(), tip.Bludi.cend(), [](const AListBl& b) { return b.Blud_Isp; }));
    }
    sample.FotoDir = m_shell.data.FotoDir;
    WordDocument doc;
    MenuEnv env{sample, m_shell.lang, m_shell.locale, m_shell.clock.now().date()};
    const MenuBuildResult built = buildDecoratedMenu(doc, DecoratedMenuKind::Colourful, env);

    // The pixmap has the size in device pixels but is painted in logical units. For example, a
    // 148×210 contents rect at ratio 2 gives a 296×420 pixmap, so the thumbnail stays sharp on
    // high-density screens.
    const qreal ratio = thumbnail->devicePixelRatioF();
    const QSize size = thumbnail->contentsRect().size();
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (built.produced && doc.pageCount() > 0) {
        const QSizeF page = doc.pageSizePoints(0);
        // The smaller of the two ratios makes the whole page fit. Example: a 595×842-point page in
        // 148×210 gives min(0.2487, 0.2494) = 0.2487. The page is then about 209.4 high, leaving
        // an offset of about 0.3 above and below.
        const qreal scale = std::min(size.width() / page.width(), size.height() / page.height());
        painter.translate((size.width() - page.width() * scale) / 2, (size.height() - page.height() * scale) / 2);
        painter.scale(scale, scale);
        doc.paintPage(painter, 0);
    } else {
        // When no page was produced, the builder's reason is written in grey, wrapped within an
        // 8-pixel margin.
        painter.setPen(Qt::darkGray);
        painter.drawText(QRect(QPoint(8, 8), size - QSize(16, 16)), Qt::AlignCenter | Qt::TextWordWrap, built.reason);
    }
    painter.end();
    thumbnail->setPixmap(pixmap);
}

} // namespace pavrel
