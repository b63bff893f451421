/*
 * Maps lines of the language table onto the captions, hints, menu items and list columns of named
 * controls, and writes them through a sink. buildRows lists each row once: its line number, its
 * length limit, the control, property and index it targets, a decoration, a width and a suffix.
 * controlTextRows keeps that list in a function-local static. ApplyControlTexts takes each text
 * from a Language and stops at the first language error, while writeBuiltInControlTexts uses
 * built-in table 0. decorated shapes each text and carries the shown caption of ButtonLabel_Priv3
 * on to the VersionCaption row, so the order of rows matters.
 */
#include "lang/controltexts.h"

#include "common/version.h"
#include "lang/language.h"
#include "lang/languages.h"
#include "lang/uilines.h"

#include <QStringList>

namespace pavrel {

size_t qHash(const ControlRef& ref, size_t seed) noexcept
{
    // Feeds the control name, the property (as an int) and the index into one hash, so ControlRef
    // can key Qt hash containers.
    return qHashMulti(seed, ref.control, int(ref.what), ref.index);
}

QString CenterPad(const QString& text, int width)
{
    // n is the padding needed on each side, and one more space is added on both. With width 15 and
    // a 9-character text, n is 3, giving 4 spaces, the text and 4 spaces (17 characters). A text 1
    // longer than width gives n = 0 and one space on each side; 2 or more longer gives n < 0 and
    // the text is returned unchanged.
    const qsizetype n = (width - text.size()) / 2; // C++ division truncates toward zero
    if (n < 0)
        return text;
    const QString pad(n + 1, QLatin1Char(' '));
    return pad + text + pad;
}

namespace {

// Collects rows in the order of the calls. Both writers below go through them in that order, and
// the VersionCaption row relies on it.
class RowBuilder
{
public:
    QList<ControlTextRow> rows;

    // Captions and hints always use index 0; item, column and ribbonHint carry their own index
    // into the ControlRef.
    void caption(const char* control, int line, int limit, Decoration d = Decoration::None)
    {
        add(line, limit, {QLatin1String(control), ControlProperty::Caption, 0}, d);
    }
    void captions(std::initializer_list<const char*> controls, int line, int limit)
    {
        for (const char* c : controls)
            caption(c, line, limit);
    }
    void hint(const char* control, int line, int limit, Decoration d = Decoration::None)
    {
        add(line, limit, {QLatin1String(control), ControlProperty::Hint, 0}, d);
    }
    void item(const char* control, int index, int line, int limit)
    {
        add(line, limit, {QLatin1String(control), ControlProperty::Item, index}, Decoration::None);
    }
    void column(const char* control, int index, int line, int limit)
    {
        add(line, limit, {QLatin1String(control), ControlProperty::Column, index}, Decoration::None);
    }
    // All quick-button hints belong to the control Ribbon1 and are shown with a space on each
    // side.
    void ribbonHint(int button, int line, int limit)
    {
        add(line, limit, {QStringLiteral("Ribbon1"), ControlProperty::ButtonHint, button}, Decoration::Padded);
    }
    // width is the span handed to CenterPad; it is not the length limit.
    void centred(const char* control, int line, int limit, int width)
    {
        add(line, limit, {QLatin1String(control), ControlProperty::Caption, 0}, Decoration::Centred, width);
    }
    void suffixed(const char* control, int line, int limit, const QString& suffix)
    {
        add(line, limit, {QLatin1String(control), ControlProperty::Caption, 0}, Decoration::Suffix, 0, suffix);
    }
    // Entries of the application menu are items of AppMenu1, numbered from 0.
    void menu(int item, int line, int limit) { this->item("AppMenu1", item, line, limit); }

private:
    // width and suffix default to 0 and empty. Only Centred reads width, and only Suffix reads
    // suffix.
    void add(int line, int limit, ControlRef ref, Decoration d, int width = 0, const QString& suffix = {})
    {
        rows.append({line, limit, std::move(ref), d, width, suffix});
    }
};

// Each call names a line of the language table and the longest text allowed for it. One line may
// serve several controls, as the lists given to captions and the repeated numbers show.
QList<ControlTextRow> buildRows()
{
    RowBuilder b;
    using D = Decoration;

    // Ribbon quick buttons and status bar
    b.ribbonHint(2, 138, 50);
    b.ribbonHint(3, 13, 70);
    b.ribbonHint(4, 139, 50);
    b.suffixed("StatusPanel3", 277, 40, QStringLiteral(": ") + QLatin1String(kMakerWebAddress));

    // Dish-type, dish and composition menus
    b.caption("Dobv_Tip", 247, 35);
    b.caption("Korr_Tip", 248, 35);
    b.caption("Udal_Tip", 249, 35);
    b.caption("Import_E", 250, 35);
    b.caption("Eksport_Katalog", 1425, 60);
    b.caption("Import_Katalog", 1426, 60);
    b.caption("Dobv_Blud", 252, 35);
    b.caption("Izmen_Blud", 253, 35);
    b.caption("Udal_Blud", 254, 35);
    b.captions({"Dobv_Blud_Foto", "Dob_B_Foto"}, 642, 40);
    b.captions({"Udal_Blud_Foto", "Udal_B_Foto"}, 643, 40);
    b.caption("Dobv_Sost", 644, 35);
    b.caption("Izmen_Sost", 645, 35);
    b.caption("Udal_Sost", 646, 35);

    // Requisition lines menu; the document entries share one text and differ by their pictures
    b.caption("Dobav_Otdel", 257, 35);
    b.caption("Udal_MT2", 205, 35);
    b.caption("Vvod_Kol_MT2", 258, 35);
    b.caption("Skidk_MT2", 61, 35);
    b.captions({"MT_excel", "MT_word", "MT_FastReport"}, 597, 35);
    // All four LinkBar_MT items take the same line and limit.
    for (int i = 0; i < 4; ++i)
        b.item("LinkBar_MT", i, 597, 35);
    b.caption("Udal_vse_MT2", 647, 35);

    // Menu header page
    b.menu(0, 599, 25);
    b.caption("Label8", 601, 45);
    b.caption("StdLabel15", 602, 45);
    b.caption("CheckBox01", 603, 55);
    b.caption("CheckBox02", 604, 55);
    b.caption("CheckBox1", 605, 55);
    b.caption("CheckBox2", 606, 55);
    b.captions({"Button01", "Button04", "Button1", "Button4", "Button3", "Button9", "Button10", "Button11", "Button12",
                "Button08", "Button31"},
               177, 20);
    // The colour beside each slot's font button: "Цвет шрифта".
    for (const char* colour : {"ColorButton_Font1", "ColorButton_Font2", "ColorButton_Font3", "ColorButton_Font4",
                               "ColorButton_Font5", "ColorButton_Font6", "ColorButton_Font7", "ColorButton_Font8",
                               "ColorButton_Font11", "ColorButton_Font12", "ColorButton_Font13"})
        b.hint(colour, 1343, 30);

    // Menu page
    b.menu(1, 228, 25);
    b.caption("StdLabel42", 228, 25);
    b.caption("StdLabel43", 607, 25);
    b.caption("StdLabel47", 44, 25);
    b.caption("StdLabel44", 608, 25);
    b.caption("StdLabel45", 141, 25);
    b.caption("StdLabel46", 46, 25);
    b.caption("CheckBox10", 609, 30);
    b.caption("Label3", 610, 40);
    b.caption("CheckBox9", 611, 40);
    b.caption("Label6", 612, 15);
    b.captions({"StdLabel91", "StdLabel92", "StdLabel93", "StdLabel94"}, 613, 15);
    b.caption("CheckBox4", 614, 35);
    b.caption("CheckBox5", 260, 25);
    b.caption("CheckBox11", 615, 50);
    b.caption("CheckBoxV11", 616, 20);
    b.caption("CheckBoxV12", 617, 25);
    b.caption("CheckBox6", 618, 30);
    b.caption("CheckBox7", 619, 30);
    b.caption("CheckBox8", 620, 30);
    b.caption("CheckBox12", 183, 60);
    b.caption("CheckBox13", 621, 60);
    b.caption("Label4", 622, 20);
    b.caption("StdLabel5", 623, 30);
    b.caption("RadioBox1", 178, 15);
    for (const char* combo : {"ComboBox01", "ComboBox02", "ComboBox1", "ComboBox2", "ComboBox7", "ComboBox3",
                              "ComboBox4", "ComboBox5", "ComboBox6", "ComboBox08", "ComboBox31"})
        for (int i = 0; i < 3; ++i)
            b.item(combo, i, 178 + i, 15);
    b.caption("RadioBox2", 180, 15);
    b.caption("Label5", 624, 25);
    b.caption("Button_Disin_MenuF", 1184, 40);
    // The menu style chooser beside the page's options.
    b.caption("Label_MenuStyle", 1381, 40);
    b.item("ComboBox_MenuStyle", 0, 1395, 40);
    for (int i = 0; i < 6; ++i)
        b.item("ComboBox_MenuStyle", 1 + i, 1382 + i, 40);
    b.caption("Button_SaveMenuStyle", 1388, 40);
    b.caption("Button_ExportMenuStyle", 1389, 40);
    b.caption("Button_ImportMenuStyle", 1390, 40);

    // Closing page
    b.menu(2, 598, 25);
    b.caption("CheckBox31", 625, 55);
    b.caption("CheckBox32", 626, 55);
    b.caption("Label51", 627, 40);
    b.caption("CheckBox3", 628, 30);
    b.caption("Label1", 356, 10);
    b.caption("Label2", 357, 10);
    b.caption("Label7", 629, 35);

    // Requisition settings page
    b.menu(3, 597, 25);
    b.caption("CheckBox0NMT", 630, 70);
    b.caption("StdLabel13", 631, 30);
    b.caption("PredOplat", 632, 50);
    b.caption("RadioBox21", 633, 20);
    b.caption("RadioBox22", 634, 20);
    b.caption("CheckBox35", 635, 45);
    b.caption("CheckBoxMT_PoslNadp", 636, 45);
    b.caption("Label198", 417, 35);
    b.caption("Button_Printer", 196, 20);
    b.caption("Button_Disin_MT", 637, 35);
    b.caption("Button_Disin_SpisProd", 638, 35);

    // Settings, main tab
    b.menu(4, 97, 20);
    b.centred("TabSheetOsn", 146, 20, 15);
    b.caption("LabelS_lang", 278, 35);
    b.captions({"Button_lang", "Button_FotoPriv", "Button_FileBD", "Button_Fail_SpisProd", "Button_Fail_Kart_OP1",
                "Button_Fail_MenuF"},
               171, 10);
    b.caption("Label61", 147, 40);
    b.caption("Label17", 148, 40);
    b.caption("StdLabel31", 149, 25);
    b.caption("StdLabel32", 150, 25);
    b.caption("CheckBox_PokPriv", 151, 75);
    b.caption("IspolZvuk", 155, 30);
    b.caption("PokazHint", 156, 35);
    b.caption("Pok_Predupr", 157, 40);
    b.caption("Pok_Ves_Men", 593, 60);
    b.caption("GroupBox_Okrug", 158, 30);
    int rounding = 159;
    for (const char* radio : {"RadioBoxO1", "RadioBoxO2", "RadioBoxO3", "RadioBoxO4", "RadioBoxO5", "RadioBoxO6"})
        b.caption(radio, rounding++, 35);

    // Settings, appearance tab
    b.centred("TabSheetVid", 782, 20, 15);
    b.caption("CheckBox_IspFontUmolt", 783, 40);
    b.caption("ButtonShrTipBl", 289, 30);
    b.caption("ButtonShrNamBl", 290, 30);
    b.caption("CheckBox_IsCvMT", 1035, 70);
    b.caption("ColorButton_ProshMT", 1036, 20, D::LeadingSpace);
    b.caption("ColorButton_NeOplMT", 1037, 20, D::LeadingSpace);
    b.caption("CheckBox_IfAd", 210, 85);
    b.caption("ColorButton_K", 41, 15, D::LeadingSpace);
    b.caption("ColorButton_B", 42, 15, D::LeadingSpace);
    b.caption("ColorButton_O", 43, 15, D::LeadingSpace);
    b.caption("Button_Skin", 143, 20);

    // Settings, database tab
    b.centred("TabSheetBD", 308, 20, 15);
    b.caption("Label_IspBD", 317, 35);
    b.caption("RadioBox_Local", 318, 15);
    b.caption("RadioBox_Seti", 319, 15);
    b.caption("Label_IPServer", 320, 20);
    b.caption("Label_Portt", 321, 10);
    b.caption("Button_ProvSoed", 322, 25);
    b.caption("ExPanel_BD", 349, 35);
    b.column("ListView_BD", 0, 147, 35);
    b.column("ListView_BD", 1, 148, 35);
    b.caption("CheckBox_ZaprRabProg", 846, 80);
    b.caption("CheckBox_VestiLog", 531, 40);
    b.caption("Label_VestiLog", 537, 35);
    b.caption("CheckBox_FotoBD", 442, 50);

    // Application menu commands, with the quick buttons that do the same
    b.menu(5, 145, 20);
    b.menu(6, 596, 20);
    b.ribbonHint(0, 596, 20);
    b.menu(7, 595, 20);
    b.ribbonHint(1, 595, 20);

    // Welcome page
    b.suffixed("ButtonLabel_Priv2", 12, 70, QStringLiteral(" BRISOL"));
    b.suffixed("ButtonLabel_Priv1", 10, 70, QStringLiteral(" Pavrel 2.10"));
    // All three welcome labels share one hint line, shown padded. The captions of
    // ButtonLabel_Priv1 and ButtonLabel_Priv2 above end in fixed text.
    for (const char* label : {"ButtonLabel_Priv1", "ButtonLabel_Priv2", "ButtonLabel_Priv3"})
        b.hint(label, 11, 70, D::Padded);
    b.suffixed("StdLabel1", 639, 25, QStringLiteral(":"));
    b.suffixed("StdLabel2", 640, 25, QStringLiteral(":"));

    b.menu(8, 594, 20);

    // Ribbon pages
    b.centred("RibbonPage_Bl", 600, 25, 25);
    b.centred("RibbonPage_MenTr", 597, 25, 25);

    // Lists
    b.captions({"CheckListBox_B", "CheckListBox_MT"}, 128, 20);
    for (const char* list : {"ListView_B", "ListView_MT", "ListView_MT2"})
        b.column(list, 1, 44, 30);
    for (const char* list : {"ListView_B", "ListView_MT"})
        b.column(list, 2, 141, 20);
    for (const char* list : {"ListView_B", "ListView_MT", "ListView_MT2"})
        b.column(list, 3, 46, 20);
    b.column("ListView_B", 4, 142, 25);
    b.captions({"CheckListBox3", "ListBox_MTSost"}, 608, 35);
    b.column("ListView_MT2", 2, 45, 20);
    b.column("ListView_MT2", 4, 47, 20);

    // Print page
    b.centred("RibbonPage_Pechat", 641, 25, 25);
    b.hint("Print_N", 219, 40);
    b.hint("Print_Y", 220, 40);
    b.item("LinkBar_Pechat", 0, 228, 20);
    b.item("LinkBar_Pechat", 1, 229, 20);
    b.item("LinkBar_Pechat", 2, 229, 20);
    b.item("LinkBar_Pechat", 3, 648, 30);
    b.item("LinkBar_Pechat", 4, 649, 30);
    b.item("LinkBar_Pechat", 5, 650, 30);
    b.caption("Check_IspDopD", 652, 50);
    b.caption("LabelDT", 653, 20);
    b.caption("LabelKG", 654, 20);
    b.caption("Label311", 655, 30);
    b.caption("Label312", 297, 30);
    b.item("LinkBar_MT", 4, 651, 40);
    b.item("LinkBar_MT", 5, 651, 40);

    // Version and remaining settings
    b.suffixed("ButtonLabel_Priv3", 883, 50, QLatin1Char(' ') + QLatin1String(kVersionDate));
    b.caption("CheckRadio_DatPoslProfIsp", 538, 50, D::VersionCaption);
    b.caption("Label_NormRascht", 888, 80);
    b.caption("CheckBox_SohrMT", 1018, 70);

    // History page
    b.centred("RibbonPage_MenTr2", 1038, 50, 25);
    b.caption("Otkr_MTy", 1039, 50);
    b.caption("Otkr_New_MTy", 1040, 50);
    b.caption("Udal_MTy", 1041, 50);
    b.caption("Prod_MTy", 1424, 50);
    // Columns 1 to 9 of ListView_MT3 take these lines in order; column 0 gets no text here.
    const int historyColumns[] = {1042, 1043, 1044, 655, 654, 694, 1045, 1034, 297};
    for (int i = 0; i < 9; ++i)
        b.column("ListView_MT3", i + 1, historyColumns[i], 50);
    // The last two report items share one line.
    const int historyReports[] = {1038, 1046, 1047, 1048, 1048};
    for (int i = 0; i < 5; ++i)
        b.item("LinkBar_MT3", i, historyReports[i], 40);
    b.caption("LabelS", 356, 10);
    b.caption("LabelPO", 357, 10);
    b.caption("CheckBox_PokVseComp", 865, 30);

    // Texts the original tables left fixed in Russian: lines of their own or lines already there
    b.caption("Print_N", lines::PrintScreen, 15);
    b.caption("Print_Y", lines::PrintPrinter, 15);
    b.caption("Label_ZAKAZCIK", 1033, 20);
    b.caption("Label_OPLATA", 1034, 20);
    b.item("ComboBox8", 0, lines::AlignTop, 25);
    b.item("ComboBox8", 1, 179, 15);
    b.item("ComboBox8", 2, lines::AlignBottom, 25);
    b.menu(9, lines::RestoreBackup, 40);

    return b.rows;
}

} // namespace

const QList<ControlTextRow>& controlTextRows()
{
    // Built on the first call and then kept. C++ runs this initialisation once, even when callers
    // arrive concurrently.
    static const QList<ControlTextRow> rows = buildRows();
    return rows;
}

namespace {

// A row's text as its control shows it; `versionCaption` carries ButtonLabel_Priv3's text on.
QString decorated(const ControlTextRow& row, const QString& text, QString& versionCaption)
{
    // The decoration is applied to the text as given; the row's limit is not looked at here.
    QString shown;
    switch (row.decoration) {
    case Decoration::None:
        shown = text;
        break;
    case Decoration::Padded:
        shown = QLatin1Char(' ') + text + QLatin1Char(' ');
        break;
    case Decoration::LeadingSpace:
        shown = QLatin1Char(' ') + text;
        break;
    case Decoration::Centred:
        shown = CenterPad(text, row.width);
        break;
    case Decoration::Suffix:
        shown = text + row.suffix;
        break;
    case Decoration::VersionCaption:
        // Uses the caption stored by an earlier ButtonLabel_Priv3 row, or an empty string if no
        // such row came yet.
        shown = text + QStringLiteral(". ") + versionCaption;
        break;
    }
    // The caption is stored after decoration, so it carries its suffix.
    if (row.target.control == QLatin1String("ButtonLabel_Priv3") && row.target.what == ControlProperty::Caption)
        versionCaption = shown;
    return shown;
}

} // namespace

void ApplyControlTexts(Language& language, UiPort& ui, ControlTextSink& sink)
{
    // versionCaption starts empty on every call and lives only for this pass.
    QString versionCaption;
    for (const ControlTextRow& row : controlTextRows()) {
        const QString text = language.CheckedText(row.line, row.limit, ui);
        // A language error ends the pass before the failing row is set. Rows already applied keep
        // their new texts, and later rows keep what they had.
        if (language.LangError() != 0)
            return;
        sink.setText(row.target, decorated(row, text, versionCaption));
    }
}

void writeBuiltInControlTexts(ControlTextSink& sink)
{
    // Built-in table 0 is built on the first call and reused; no Language is consulted.
    static const QStringList russian = builtInTable(0);
    QString versionCaption;
    for (const ControlTextRow& row : controlTextRows())
        sink.setText(row.target, decorated(row, russian.value(row.line), versionCaption));
}

} // namespace pavrel
