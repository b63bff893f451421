// The choices made through dialogs on the settings pages: fonts, colours, printer, skin, files, templates.

#include "app/settingspages.h"

#include "app/apptexts.h"
#include "app/colourbutton.h"
#include "app/listhelpers.h"
#include "app/reportdesigner.h"
#include "app/skindialog.h"
#include "app/skins.h"
#include "common/messages.h"
#include "common/regularfile.h"
#include "common/uiport.h"
#include "lang/langfile.h"
#include "lang/uilines.h"
#include "output/report/templatefile.h"
#include "output/reports/reporttemplates.h"
#include "output/stylefont.h"

#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <algorithm>

namespace pavrel {

namespace {

QString latinText(const char* s)
{
    return QString::fromLatin1(s);
}

} // namespace

// A row outside the list, such as -1 when nothing is selected, is ignored. Otherwise the
// Edit_PREDPR field is emptied and Edit_ZAVED takes the name of the entry at that row.
void SettingsPages::showZavedEntry(int row)
{
    if (row < 0 || row >= m_shell.data.zavedList().size())
        return;
    control<QLineEdit>("Edit_PREDPR")->clear();
    control<QLineEdit>("Edit_ZAVED")->setText(m_shell.data.zavedList().at(row).Name);
}

// Slots are numbered from 1, so slot 1 edits m_pending[0]. Only the pending copy changes here;
// nothing is written to the settings.
void SettingsPages::pickSlotFont(int slot)
{
    if (slot < 1 || slot > kFontSlotCount)
        return;
    FontSlot& f = m_pending[slot - 1];
    QFontDialog dlg(fontOfSlot(f), m_owner);
    dlg.setWindowTitle(m_shell.lang.UiText(apptext::FontSettings));
    if (m_shell.execDialog(dlg) != QDialog::Accepted)
        return;
    const QFont chosen = dlg.selectedFont();
    f.Name = chosen.family();
    // pointSize() is -1 for a font sized in pixels, and in that case the slot keeps its old size.
    if (chosen.pointSize() > 0)
        f.Size = chosen.pointSize();
    // The four style flags are packed into the slot's single StyleBits value.
    f.StyleBits = styleBits(chosen.bold(), chosen.italic(), chosen.underline(), chosen.strikeOut());
}

void SettingsPages::pickSlotColour(int slot)
{
    if (slot < 1 || slot > kFontSlotCount)
        return;
    FontSlot& f = m_pending[slot - 1];
    QColorDialog dlg(colorFromBgr(f.Color), m_owner);
    dlg.setWindowTitle(m_shell.lang.UiText(apptext::FontColour));
    // A cancelled dialog or an invalid colour leaves the slot unchanged.
    if (m_shell.execDialog(dlg) != QDialog::Accepted || !dlg.selectedColor().isValid())
        return;
    // The colour is kept as a BGR integer, and showSlotColours repaints the colour buttons beside
    // the font buttons to match.
    f.Color = bgrFromColor(dlg.selectedColor());
    showSlotColours();
}

void SettingsPages::pickListFont(bool typeList)
{
    Settings& cfg = m_shell.data.cfg;
    // Unlike the slot fonts, the list font is written straight into the live settings through this
    // reference.
    TFon& target = typeList ? cfg.TypeListFont : cfg.DishListFont;
    QFont start;
    // The dialog starts from the stored font, using size 10 when the stored size is zero or
    // negative. With no stored name it starts from the list widget's own font, and if that widget
    // is not found it starts from a default QFont.
    if (!target.Na.isEmpty()) {
        start = fontWithStyleBits(QFont(target.Na, target.Si > 0 ? target.Si : 10), target.St);
    } else if (QWidget* list =
                   m_owner->findChild<QWidget*>(typeList ? latinText("CheckListBox_B") : latinText("ListView_B"))) {
        start = list->font();
    }
    QFontDialog dlg(start, m_owner);
    // The dialog borrows its title from the caption of the button that opened it.
    dlg.setWindowTitle(control<QPushButton>(typeList ? "ButtonShrTipBl" : "ButtonShrNamBl")->text());
    if (m_shell.execDialog(dlg) == QDialog::Accepted)
        target = FontToTFon(dlg.selectedFont(), target.Co);
    // The beep plays whether the dialog was accepted or cancelled.
    PlayBeep(m_shell.ui, cfg.SoundsOn);
}

void SettingsPages::pickColour(ColourButton* button)
{
    // The button holds a BGR value. It changes only on Accept with a valid colour.
    QColorDialog dlg(colorFromBgr(button->value()), m_owner);
    if (m_shell.execDialog(dlg) == QDialog::Accepted && dlg.selectedColor().isValid())
        button->setValue(bgrFromColor(dlg.selectedColor()));
}

void SettingsPages::choosePrinter()
{
    // name is a reference into the settings. If it is empty it is replaced by the system default
    // printer before the dialog opens, and that write stays even if the dialog is cancelled.
    QString& name = m_shell.data.cfg.PrinterName;
    if (name.isEmpty())
        name = QPrinterInfo::defaultPrinterName();
    QPrinter printer;
    // When there is no default printer either, QPrinter keeps its own choice.
    if (!name.isEmpty())
        printer.setPrinterName(name);
    QPrintDialog dlg(&printer, m_owner);
    dlg.setWindowTitle(m_shell.lang.UiText(apptext::ChoosePrinter));
    if (m_shell.execDialog(dlg) == QDialog::Accepted)
        name = printer.printerName();
}

void SettingsPages::chooseSkin()
{
    // The dialog starts from the current skin. SkinIndex is updated only when applySkin succeeds,
    // so a skin that fails to apply leaves the old index in place.
    SkinDialog dlg(m_shell.data.cfg.SkinIndex, m_shell.lang, m_owner);
    if (m_shell.execDialog(dlg) != QDialog::Accepted)
        return;
    const int index = dlg.chosen();
    if (applySkin(index))
        m_shell.data.cfg.SkinIndex = index;
}

void SettingsPages::chooseWelcomePicture()
{
    auto* field = control<QLineEdit>("Edit_FotoPriv");
    const QFileInfo current(field->text());
    // The start folder is chosen in this order: the folder last picked in this session, then the
    // program folder when the field is empty, then the folder of the current entry.
    const QString startDir = !m_pictureDir.isEmpty()   ? m_pictureDir
                             : field->text().isEmpty() ? m_shell.data.ProgramDir
                                                       : current.absolutePath();
    const std::optional<QString> file = m_shell.ui.chooseOpenFile(
        QStringLiteral("Открыть фаил изображения"),
        QStringLiteral("Все (*.bmp;*.jpg;*.jpeg)|*.bmp;*.jpg;*.jpeg|Bitmaps (*.bmp)|*.bmp|JPEG "
                       "(*.jpg)|*.jpg|JPEG (*.jpeg)|*.jpeg"),
        startDir, current.fileName());
    // Cancelling the chooser empties the field, which removes the picture setting.
    if (!file) {
        field->clear();
        return;
    }
    field->setText(*file);
    // This folder is remembered so the next call starts there.
    m_pictureDir = QFileInfo(*file).absolutePath();
    PlayBeep(m_shell.ui, m_shell.data.cfg.SoundsOn);
}

void SettingsPages::chooseLanguage()
{
    auto* field = control<QLineEdit>("Edit_lang");
    // The field changes only when a language file was actually chosen.
    if (const std::optional<QString> text =
            chooseLanguageFile(m_shell.ui, m_shell.lang, field->text(), m_shell.data.ProgramDir))
        field->setText(*text);
}

namespace {

// Start folder and name for a file field: its folder, or the program folder for a bare name.
std::pair<QString, QString> fileStart(const QString& current, const QString& programDir)
{
    // Either kind of separator counts as a folder. For example, "db/base.gdb" gives the absolute
    // "db" folder and "base.gdb", a bare "base.gdb" gives the program folder and "base.gdb", and
    // an empty entry gives the program folder and an empty name.
    const bool hasFolder = current.contains(QLatin1Char('/')) || current.contains(QLatin1Char('\\'));
    const QFileInfo fi(QDir::fromNativeSeparators(current));
    return {hasFolder ? fi.absolutePath() : programDir, fi.fileName()};
}

bool readable(const QString& path)
{
    return openRegularFile(path) != nullptr;
}

BuiltinReport reportOfField(const QString& editName)
{
    // Any field name other than the two listed maps to MenuF.
    return editName == QLatin1String("EditF_MT")         ? BuiltinReport::MT
           : editName == QLatin1String("EditF_SpisProd") ? BuiltinReport::SpisProd
                                                         : BuiltinReport::MenuF;
}

} // namespace

void SettingsPages::chooseDbFile()
{
    auto* field = control<QLineEdit>("Edit_FileBD");
    const auto [dir, name] = fileStart(field->text(), m_shell.data.ProgramDir);
    const std::optional<QString> chosen = m_shell.ui.chooseOpenFile(
        m_shell.lang.UiText(apptext::OpenDatabaseFile), QStringLiteral("FireBird|*.GDB|All files|*.*"), dir, name);
    // If the chooser is cancelled, the start folder is the candidate instead. The field changes
    // only if that candidate passes readable.
    const QString candidate = chosen ? *chosen : dir;
    if (!readable(candidate))
        return;
    // The path is stored in the form fileFieldText gives relative to the program folder.
    field->setText(fileFieldText(candidate, m_shell.data.ProgramDir));
}

void SettingsPages::chooseTemplate(const QString& editName)
{
    // A name that is not registered, or names a control that is not a line edit, does nothing.
    auto* field = qobject_cast<QLineEdit*>(control(editName));
    if (!field)
        return;
    const BuiltinReport which = reportOfField(editName);
    const auto [dir, name] = fileStart(field->text(), m_shell.data.ProgramDir);
    const QString filter = m_shell.lang.UiText(lines::ReportTemplates) + QStringLiteral("|*.fr3|All files|*.*");
    const std::optional<QString> chosen =
        m_shell.ui.chooseOpenFile(m_shell.lang.UiText(apptext::ChooseReportFile), filter, dir, name);
    // Without a report holder nothing is loaded, and the field stays as it was.
    if (!chosen || !readable(*chosen) || !m_shell.reports)
        return;
    // The report takes the file at once; the setting follows when the settings are applied.
    const report::TemplateReadResult read = m_shell.reports->loadFile(which, *chosen);
    const QString message = report::templateReadMessage(read, QDir::toNativeSeparators(*chosen), m_shell.lang);
    if (!message.isEmpty())
        ShowNotice(m_shell.ui, m_shell.lang, message, true);
    if (read.ok())
        field->setText(templateSettingText(*chosen, m_shell.data.ProgramDir));
}

void SettingsPages::designTemplate(const QString& editName, int captionLine)
{
    auto* field = qobject_cast<QLineEdit*>(control(editName));
    if (!field)
        return;
    // A bare file name is looked up in the program folder. A name containing either separator is
    // used as a path.
    const QString name = field->text().trimmed();
    const QString caption = m_shell.lang.UiText(captionLine);
    report::ReportTemplate tmpl;
    QString savePath, proposed;
    if (!name.isEmpty()) {
        const bool hasFolder = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
        proposed = hasFolder ? QDir::fromNativeSeparators(name) : QDir(m_shell.data.ProgramDir).filePath(name);
        const report::TemplateReadResult read = report::readTemplateFile(proposed);
        const QString message = report::templateReadMessage(read, name, m_shell.lang);
        if (!message.isEmpty())
            ShowNotice(m_shell.ui, m_shell.lang, message, !read.ok());
        if (read.ok()) {
            tmpl = read.report;
            // What this program does not carry out would be lost by writing over the file:
            // such a file is saved only where the user says.
            if (read.unsupported.isEmpty())
                savePath = proposed;
        }
    }
    // Without a file of its own the report prints its template in force; that is what the
    // designer starts from, so a save keeps everything the report printed.
    const BuiltinReport which = reportOfField(editName);
    // This branch runs when there is no name, when the read failed, or when the file has no pages.
    // A named field uses the report's template in force if reports exist, while an empty field
    // always starts from the built-in template.
    if (tmpl.pages.empty())
        tmpl = !name.isEmpty() && m_shell.reports ? m_shell.reports->of(which) : builtinTemplate(which);
    // savePath is empty when the file could not be read or holds unsupported parts, so a save then
    // has to ask where to write. The proposed path is still offered as the suggested file.
    ReportDesigner designer(m_shell, std::move(tmpl), savePath, caption, m_owner);
    designer.setProposedFile(proposed);
    m_shell.execDialog(designer);
    // An empty saved path means the designer saved nothing, and the field is left unchanged.
    const QString saved = designer.savedPath();
    if (saved.isEmpty())
        return;
    // The field is set to the saved path even if the reload below fails.
    field->setText(fileFieldText(saved, m_shell.data.ProgramDir));
    // As with a chosen file, the report takes the saved one at once; the setting follows when
    // the settings are applied.
    if (m_shell.reports) {
        const report::TemplateReadResult read = m_shell.reports->loadFile(which, saved);
        const QString message = report::templateReadMessage(read, QDir::toNativeSeparators(saved), m_shell.lang);
        if (!message.isEmpty())
            ShowNotice(m_shell.ui, m_shell.lang, message, true);
    }
}

} // namespace pavrel
