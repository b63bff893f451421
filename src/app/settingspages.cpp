/*
 * Builds the application menu's settings pages (header, menu, establishment, requisition, and a
 * three-tab general page) and moves values between their controls and the stored settings. Each
 * control is made by a small factory that names it and registers it through reg, so lambdas,
 * layouts and the state code can find it again by that name. readState turns every control in
 * m_controls into a QVariant chosen by its widget type, and writeState does the reverse.
 * ShowSettings loads a settings snapshot into the controls and ApplySettings reads them back.
 * Font-slot fonts and colours are edited in the m_pending copy and are only handed over when
 * ApplySettings runs.
 */
#include "app/settingspages.h"

#include "app/apptexts.h"
#include "app/colourbutton.h"
#include "app/flags.h"
#include "app/listhelpers.h"
#include "app/pagehelpers.h"
#include "app/reportdesigner.h"
#include "app/skindialog.h"
#include "app/skins.h"
#include "app/zavedlistmodel.h"
#include "common/messages.h"
#include "common/regularfile.h"
#include "common/uiport.h"
#include "lang/controltexts.h"
#include "lang/langfile.h"
#include "lang/languages.h"
#include "lang/uilines.h"
#include "output/documents/decoratedmenu.h"
#include "output/report/templatefile.h"
#include "output/reports/reporttemplates.h"
#include "output/stylefont.h"
#include "output/word/worddocument.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace pavrel {

namespace {

// Captions of the designer buttons, used as the designer's title.
constexpr int kMtDesignerLine = 637;       // "Дизайнер Меню-Требования"
constexpr int kProdListDesignerLine = 638; // "Дизайнер списка продуктов"
constexpr int kMenuDesignerLine = 1184;    // "Дизайнер самостоятельного меню"

// Every control name is a Latin-1 literal, so this one helper turns the C strings into the QString
// keys used by m_controls and control().
QString latinText(const char* s)
{
    return QString::fromLatin1(s);
}

} // namespace

// ---------------------------------------------------------------------------------------------

TFon FontToTFon(const QFont& font, qint32 colour)
{
    // Builds the stored font record from a Qt font and a colour kept beside it, since QFont
    // carries no colour.
    TFon f;
    f.Ch = 1; // the default character set: Qt fonts carry none
    f.Co = colour;
    // A font sized in pixels reports a point size of -1, so any size of 0 or less falls back to 10
    // points.
    f.Si = font.pointSize() > 0 ? font.pointSize() : 10;
    // The height is the negative pixel height at 96 dpi, rounded. For example, 12 pt gives
    // -qRound(16.0) = -16, and the 10 pt fallback gives -qRound(13.33) = -13.
    f.He = -qRound(f.Si * 96.0 / 72.0);
    f.Na = font.family();
    // Only two values occur: 2 for a fixed-pitch family and 0 for every other font.
    f.Pi = font.fixedPitch() ? 2 : 0;
    f.St = styleBits(font.bold(), font.italic(), font.underline(), font.strikeOut());
    return f;
}

QFont fontOfSlot(const FontSlot& slot)
{
    // The reverse of FontToTFon, taking the name and style bits from the slot. A slot with size 0
    // or less gets the same 10-point fallback, so the result is always a usable font.
    QFont f = fontWithStyleBits(QFont(slot.Name), slot.StyleBits);
    f.setPointSize(slot.Size > 0 ? slot.Size : 10);
    return f;
}

// ---------------------------------------------------------------------------------------------

SettingsPages::SettingsPages(Shell& shell, QWidget* owner) : QObject(owner), m_shell(shell), m_owner(owner)
{
    // The keys fix the page order: header, menu, establishment, requisition, settings. The
    // thumbnail loop below depends on keys 0 to 2 being the three menu pages.
    m_pages.insert(0, buildShapka());
    m_pages.insert(1, buildMenu());
    m_pages.insert(2, buildZav());
    m_pages.insert(3, buildMenTr());
    m_pages.insert(4, buildNastr());

    // Collects every toggle that can change what other controls enable: each enabling rule's
    // check, plus the two database radios and the log box. A name that was never built gives null
    // from control(), qobject_cast passes the null through, and so the name is skipped.
    QStringList owners;
    for (const EnablingRule& rule : enablingRules())
        owners.append(QString(rule.check));
    owners << latinText("RadioBox_Local") << latinText("RadioBox_Seti") << latinText("CheckBox_VestiLog");
    for (const QString& name : owners)
        if (auto* b = qobject_cast<QAbstractButton*>(control(name)))
            connect(b, &QAbstractButton::toggled, this, [this] { runEnabling(); });
    // The pending copy must be filled before showSlotColours, which indexes it for every colour
    // button that fontButton made.
    m_pending = m_shell.data.cfg.FontSlots;
    showSlotColours();

    // Any change on the three menu pages redraws the style thumbnail a moment later.
    m_thumbnailTimer = new QTimer(this);
    // A single-shot 150 ms timer: each start fires refreshThumbnail once, so scheduleThumbnail can
    // fold a burst of edits into one redraw.
    m_thumbnailTimer->setSingleShot(true);
    m_thumbnailTimer->setInterval(150);
    connect(m_thumbnailTimer, &QTimer::timeout, this, &SettingsPages::refreshThumbnail);
    for (int item = 0; item <= 2; ++item) {
        // Every descendant widget of the three menu pages is wired by its type. Push buttons are
        // not checkable, so font, file and designer buttons never schedule a redraw.
        for (QWidget* w : m_pages.value(item)->findChildren<QWidget*>()) {
            if (w->objectName() == QLatin1String("ComboBox_MenuStyle"))
                continue;
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
                connect(b, &QAbstractButton::toggled, this, &SettingsPages::scheduleThumbnail);
            else if (auto* sp = qobject_cast<QSpinBox*>(w))
                connect(sp, &QSpinBox::valueChanged, this, &SettingsPages::scheduleThumbnail);
            else if (auto* cb = qobject_cast<QComboBox*>(w))
                connect(cb, &QComboBox::currentTextChanged, this, &SettingsPages::scheduleThumbnail);
            else if (auto* e = qobject_cast<QLineEdit*>(w))
                connect(e, &QLineEdit::textChanged, this, &SettingsPages::scheduleThumbnail);
        }
    }
}

QCheckBox* SettingsPages::check(const char* name, QWidget* parent)
{
    // check, radio, label and button only create the widget with its parent and register it under
    // its name. Captions are not set here.
    return reg(new QCheckBox(parent), latinText(name));
}

QRadioButton* SettingsPages::radio(const char* name, QWidget* parent)
{
    return reg(new QRadioButton(parent), latinText(name));
}

QLabel* SettingsPages::label(const char* name, QWidget* parent)
{
    return reg(new QLabel(parent), latinText(name));
}

QSpinBox* SettingsPages::spin(const char* name, QWidget* parent)
{
    auto* s = reg(new QSpinBox(parent), latinText(name));
    // The range is taken from the setting definition only when its bounds differ. A definition
    // with lo equal to hi leaves the spin box on Qt's default range.
    if (const SettingDef* def = findSettingByControl(QLatin1StringView(name)); def && def->lo != def->hi)
        s->setRange(def->lo, def->hi);
    return s;
}

QLineEdit* SettingsPages::edit(const char* name, QWidget* parent)
{
    auto* e = reg(new QLineEdit(parent), latinText(name));
    // A definition with cut 0 or less puts no limit on the field length.
    if (const SettingDef* def = findSettingByControl(QLatin1StringView(name)); def && def->cut > 0)
        e->setMaxLength(def->cut);
    return e;
}

QComboBox* SettingsPages::alignCombo(const char* name, QWidget* parent)
{
    // Three items: top, centre, bottom when vertical, else left, centre, right.
    auto* c = reg(new QComboBox(parent), latinText(name));
    // The three items are left empty. readState stores the chosen index, not the text, so only the
    // item order matters.
    for (int i = 0; i < 3; ++i)
        c->addItem(QString());
    return c;
}

QPushButton* SettingsPages::button(const char* name, QWidget* parent)
{
    return reg(new QPushButton(parent), latinText(name));
}

QWidget* SettingsPages::fontButton(const char* name, int slot, QWidget* parent)
{
    // The font button with the slot's colour beside it: the font dialog offers no colour.
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // The font button is registered under its own name. The colour button next to it is kept only
    // in m_slotColours under the slot number, not in m_controls.
    auto* b = button(name, box);
    // The slot is captured by value, so each button opens the picker for its own slot.
    connect(b, &QPushButton::clicked, this, [this, slot] { pickSlotFont(slot); });
    auto* colour = new ColourButton(slotColourName(slot), box);
    colour->setToolTip(m_shell.lang.UiText(apptext::FontColour));
    connect(colour, &QPushButton::clicked, this, [this, slot] { pickSlotColour(slot); });
    // showSlotColours reads m_pending[slot - 1], so slot numbers start at 1.
    m_slotColours.insert(slot, colour);
    row->addWidget(b, 1);
    row->addWidget(colour);
    return box;
}

QString SettingsPages::slotColourName(int slot)
{
    // For example, slot 7 gives the object name "ColorButton_Font7".
    return QStringLiteral("ColorButton_Font%1").arg(slot);
}

ColourButton* SettingsPages::colourButton(const char* name, QWidget* parent)
{
    // Unlike the other factories, this one inserts directly into m_controls. readState tests for
    // ColourButton first, so the stored value is the colour and not a checked state.
    auto* b = new ColourButton(latinText(name), parent);
    m_controls.insert(latinText(name), b);
    connect(b, &QPushButton::clicked, this, [this, b] { pickColour(b); });
    return b;
}

namespace {

QButtonGroup* group(QObject* owner, std::initializer_list<QAbstractButton*> buttons)
{
    // QButtonGroup is exclusive by default, so checking one member unchecks the others. The group
    // is owned by owner, which here is always this.
    auto* g = new QButtonGroup(owner);
    for (QAbstractButton* b : buttons)
        g->addButton(b);
    return g;
}

QWidget* newPage(const char* name)
{
    // The page has no parent. Only its object name is set here.
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

} // namespace

QWidget* SettingsPages::buildShapka()
{
    // Rows 0 and 1 hold two spin boxes. Each following row has a check, a font button for its slot
    // and an alignment combo, and the stretch row comes after the last one.
    QWidget* page = newPage("AppMenuPage_Shapka");
    auto* g = new QGridLayout(page);
    g->addWidget(label("Label8", page), 0, 0);
    g->addWidget(spin("SpinEdit5", page), 0, 1);
    g->addWidget(label("StdLabel15", page), 1, 0);
    g->addWidget(spin("SpinEdit_LefOtst", page), 1, 1);
    struct Row
    {
        const char* box;
        const char* button;
        int slot;
        const char* align;
    };
    // The slot numbers are not in row order. Each row's slot decides which m_pending entry its
    // colour shows and which font its picker edits.
    const Row rows[] = {
        {"CheckBox01", "Button01", 11, "ComboBox01"},
        {"CheckBox02", "Button04", 13, "ComboBox02"},
        {"CheckBox1", "Button1", 1, "ComboBox1"},
        {"CheckBox2", "Button4", 2, "ComboBox2"},
    };
    int r = 2;
    for (const Row& row : rows) {
        g->addWidget(check(row.box, page), r, 0);
        g->addWidget(fontButton(row.button, row.slot, page), r, 1);
        g->addWidget(alignCombo(row.align, page), r, 2);
        ++r;
    }
    g->setRowStretch(r, 1);
    // The stretching empty column 3 keeps the three control columns packed to the left.
    g->setColumnStretch(3, 1);
    return page;
}

QWidget* SettingsPages::buildMenu()
{
    QWidget* page = newPage("AppMenuPage_Menu");
    auto* outer = new QHBoxLayout(page);
    auto* v = new QVBoxLayout;
    outer->addLayout(v, 1);
    outer->addWidget(buildStylePanel(page), 0, Qt::AlignTop);
    // The six column titles in two rows of three, each caption over its field.
    auto* heads = new QGridLayout;
    struct Head
    {
        const char* label;
        const char* edit;
    };
    const Head hs[] = {{"StdLabel42", "Edit_MenuS"},  {"StdLabel43", "Edit_Izobrzh"}, {"StdLabel47", "Edit_Naimen"},
                       {"StdLabel44", "Edit_Sostav"}, {"StdLabel45", "Edit_Vihod"},   {"StdLabel46", "Edit_CenaSM"}};
    // Captions go on even grid rows and fields on the odd row below them. For example, i = 4 puts
    // its label at row 2 and its field at row 3, both in column 1.
    for (int i = 0; i < 6; ++i) {
        heads->addWidget(label(hs[i].label, page), (i / 3) * 2, i % 3);
        heads->addWidget(edit(hs[i].edit, page), (i / 3) * 2 + 1, i % 3);
    }
    v->addLayout(heads);

    // A row of options of its own across the whole grid, so its long captions widen no column.
    const auto across = [](std::initializer_list<QWidget*> widgets) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets)
            h->addWidget(w);
        h->addStretch(1);
        return h;
    };
    auto* g = new QGridLayout;
    int r = 0;
    // Spans all six columns, so its long caption widens no single column.
    g->addLayout(across({check("CheckBox10", page), label("Label3", page), alignCombo("ComboBox8", page)}), r++, 0, 1,
                 6);
    g->addWidget(check("CheckBox9", page), r, 0);
    g->addWidget(label("Label6", page), r, 1);
    g->addWidget(spin("SpinEdit3", page), r, 2);
    g->addWidget(fontButton("Button3", 7, page), r, 3);
    g->addWidget(alignCombo("ComboBox7", page), r++, 4);
    g->addWidget(check("CheckBox4", page), r, 0);
    g->addWidget(spin("SpinEdit1", page), r++, 2);
    struct Col
    {
        const char* box;
        const char* lab;
        const char* sp;
        const char* btn;
        int slot;
        const char* al;
    };
    const Col cols[] = {
        {"CheckBox5", "StdLabel91", "SpinEdit91", "Button9", 3, "ComboBox3"},
        {"CheckBox6", "StdLabel92", "SpinEdit92", "Button10", 4, "ComboBox4"},
        {"CheckBox7", "StdLabel93", "SpinEdit93", "Button11", 5, "ComboBox5"},
        {"CheckBox8", "StdLabel94", "SpinEdit94", "Button12", 6, "ComboBox6"},
    };
    for (const Col& c : cols) {
        g->addWidget(check(c.box, page), r, 0);
        g->addWidget(label(c.lab, page), r, 1);
        g->addWidget(spin(c.sp, page), r, 2);
        g->addWidget(fontButton(c.btn, c.slot, page), r, 3);
        g->addWidget(alignCombo(c.al, page), r++, 4);
        // After the slot-3 row, one extra row of three checks is added across the grid, so r
        // advances twice for that entry.
        if (c.slot == 3)
            g->addLayout(across({check("CheckBox11", page), check("CheckBoxV11", page), check("CheckBoxV12", page)}),
                         r++, 0, 1, 6);
    }
    // readState stores currentText for an editable combo, so a currency the user types is kept as
    // well as the listed ones.
    auto* cur = reg(new QComboBox(page), latinText("ComboBox12"));
    cur->setEditable(true);
    // The currencies offered are values that print into the menu, the same in every language.
    cur->addItems({QStringLiteral("рос.руб."), QStringLiteral("$"), QStringLiteral("евро"), QStringLiteral("у.е.")});
    // Typed currencies are limited to 29 characters.
    cur->lineEdit()->setMaxLength(29);
    g->addLayout(across({check("CheckBox12", page), cur}), r++, 0, 1, 6);
    auto* cur2 = reg(new QComboBox(page), latinText("ComboBox13"));
    cur2->setEditable(true);
    cur2->addItems({QStringLiteral("рос.руб."), QStringLiteral("гривна"), QStringLiteral("бел.руб."),
                    QStringLiteral("евро"), QStringLiteral("у.е.")});
    cur2->lineEdit()->setMaxLength(29);
    g->addLayout(across({check("CheckBox13", page), cur2, label("Label4", page), edit("Edit1", page)}), r++, 0, 1, 6);
    auto* left = radio("RadioBox1", page);
    auto* right = radio("RadioBox2", page);
    group(this, {left, right});
    g->addLayout(across({label("StdLabel5", page), left, right}), r++, 0, 1, 6);
    g->addLayout(across({label("Label5", page), spin("SpinEdit2", page)}), r++, 0, 1, 6);
    auto* templ = new QHBoxLayout;
    templ->addWidget(edit("EditF_MenuF", page), 1);
    templ->addWidget(button("Button_Disin_MenuF", page));
    // The button must already be registered by button() above before control<QPushButton> can find
    // it.
    connect(control<QPushButton>("Button_Disin_MenuF"), &QPushButton::clicked, this,
            [this] { designTemplate(latinText("EditF_MenuF"), kMenuDesignerLine); });
    // Here the pointer that button() returns is connected directly. The button is then fetched by
    // name for the layout.
    connect(button("Button_Fail_MenuF", page), &QPushButton::clicked, this,
            [this] { chooseTemplate(latinText("EditF_MenuF")); });
    templ->addWidget(control(latinText("Button_Fail_MenuF")));
    g->addLayout(templ, r++, 0, 1, 6);
    g->setColumnStretch(5, 1);
    v->addLayout(g);
    v->addStretch(1);
    return page;
}

QWidget* SettingsPages::buildZav()
{
    QWidget* page = newPage("AppMenuPage_Zav");
    auto* g = new QGridLayout(page);
    g->addWidget(check("CheckBox31", page), 0, 0);
    g->addWidget(edit("Edit2", page), 0, 1);
    g->addWidget(fontButton("Button08", 8, page), 0, 2);
    g->addWidget(alignCombo("ComboBox08", page), 0, 3);
    g->addWidget(check("CheckBox32", page), 1, 0);
    g->addWidget(fontButton("Button31", 12, page), 1, 2);
    g->addWidget(alignCombo("ComboBox31", page), 1, 3);
    g->addWidget(label("Label51", page), 2, 0);
    g->addWidget(spin("SpinEdit51", page), 2, 1);
    g->addWidget(check("CheckBox3", page), 3, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(label("Label1", page));
    // The loop yields Label1, first date, Label2, second date. Label2 is added just before the
    // second date field.
    for (const char* name : {"DateEdit1", "DateEdit2"}) {
        if (QLatin1StringView(name) == QLatin1StringView("DateEdit2"))
            dates->addWidget(label("Label2", page));
        auto* d = reg(new QDateEdit(page), latinText(name));
        // readState and writeState convert dates to and from text with the same kMenuDateFormat,
        // so a date survives the round trip.
        d->setDisplayFormat(QLatin1StringView(kMenuDateFormat));
        d->setCalendarPopup(true);
        dates->addWidget(d);
    }
    g->addLayout(dates, 3, 1, 1, 3);
    g->addWidget(label("Label7", page), 4, 0);
    g->addWidget(spin("SpinEdit4", page), 4, 1);
    g->setRowStretch(5, 1);
    g->setColumnStretch(4, 1);
    return page;
}

QWidget* SettingsPages::buildMenTr()
{
    QWidget* page = newPage("AppMenuPage_MenTr");
    auto* v = new QVBoxLayout(page);
    // One option a row, so no caption widens the others' columns in a longer language.
    const auto row = [v](std::initializer_list<QWidget*> widgets, QWidget* stretched = nullptr) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : widgets)
            h->addWidget(w, w == stretched ? 1 : 0);
        if (!stretched)
            h->addStretch(1);
        v->addLayout(h);
    };
    row({check("CheckBox0NMT", page)});
    row({label("StdLabel13", page), spin("SpinEdit_NMT", page)});
    auto* pct = radio("RadioBox21", page);
    auto* fix = radio("RadioBox22", page);
    group(this, {pct, fix});
    row({check("PredOplat", page), pct, fix, spin("SpinEdit61", page)});
    row({check("CheckBox35", page)});
    QLineEdit* composer = edit("Edit_Sost", page);
    row({composer}, composer);
    row({check("CheckBoxMT_PoslNadp", page)});
    QLineEdit* closing = edit("EditMT_PoslNadp", page);
    row({closing}, closing);
    QLineEdit* mtTemplate = edit("EditF_MT", page);
    row({mtTemplate, button("Button_Disin_MT", page), button("Button_Fail_SpisProd", page)}, mtTemplate);
    QLineEdit* listTemplate = edit("EditF_SpisProd", page);
    row({listTemplate, button("Button_Disin_SpisProd", page), button("Button_Fail_Kart_OP1", page)}, listTemplate);
    // The requisition template is chosen with the first file button, the product list with the second.
    connect(control<QPushButton>("Button_Fail_SpisProd"), &QPushButton::clicked, this,
            [this] { chooseTemplate(latinText("EditF_MT")); });
    connect(control<QPushButton>("Button_Fail_Kart_OP1"), &QPushButton::clicked, this,
            [this] { chooseTemplate(latinText("EditF_SpisProd")); });
    // Each designer gets its template's field name and the caption line for its title.
    connect(control<QPushButton>("Button_Disin_MT"), &QPushButton::clicked, this,
            [this] { designTemplate(latinText("EditF_MT"), kMtDesignerLine); });
    connect(control<QPushButton>("Button_Disin_SpisProd"), &QPushButton::clicked, this,
            [this] { designTemplate(latinText("EditF_SpisProd"), kProdListDesignerLine); });
    v->addStretch(1);
    return page;
}

QWidget* SettingsPages::buildNastr()
{
    QWidget* page = newPage("AppMenuPageNastr");
    auto* v = new QVBoxLayout(page);
    m_tabs = new QTabWidget(page);
    m_tabs->setObjectName(QStringLiteral("PageControlNastr"));
    // The three tabs are added with empty titles.
    m_tabs->addTab(buildOsn(), QString());
    m_tabs->addTab(buildVid(), QString());
    m_tabs->addTab(buildBD(), QString());
    m_tabs->setCurrentIndex(0);
    v->addWidget(m_tabs);
    return page;
}

QWidget* SettingsPages::buildOsn()
{
    QWidget* page = newPage("TabSheetOsn");
    auto* g = new QGridLayout(page);
    int r = 0;
    g->addWidget(label("Label61", page), r, 0);
    g->addWidget(edit("Edit16", page), r++, 1, 1, 2);
    g->addWidget(label("Label17", page), r, 0);
    g->addWidget(edit("Edit4", page), r++, 1, 1, 2);
    g->addWidget(label("StdLabel31", page), r, 1);
    g->addWidget(label("StdLabel32", page), r++, 2);
    // Three pairs of fields, one pair per row, under the two captions of the row above.
    const char* signs[3][2] = {{"Edit31", "Edit32"}, {"Edit33", "Edit34"}, {"Edit35", "Edit36"}};
    for (const auto& s : signs) {
        g->addWidget(edit(s[0], page), r, 1);
        g->addWidget(edit(s[1], page), r++, 2);
    }
    g->addWidget(check("IspolZvuk", page), r++, 0);
    g->addWidget(check("PokazHint", page), r++, 0);
    g->addWidget(check("Pok_Predupr", page), r++, 0);
    // Below the rounding group, so the long version caption may use its column too.
    g->addWidget(check("CheckRadio_DatPoslProfIsp", page), r++, 0, 1, 4);

    auto* box = reg(new QGroupBox(page), latinText("GroupBox_Okrug"));
    auto* bl = new QVBoxLayout(box);
    // The rounding group is owned by this and is exclusive, so exactly one of the six radios can
    // be checked.
    auto* rg = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        // For example, i = 0 gives "RadioBoxO1" and i = 5 gives "RadioBoxO6".
        const QByteArray name = "RadioBoxO" + QByteArray::number(i + 1);
        QRadioButton* b = radio(name.constData(), box);
        rg->addButton(b);
        bl->addWidget(b);
    }
    // The rounding box sits in column 3 and spans grid rows 1 to 8, beside the fields and checks
    // on its left.
    g->addWidget(box, 1, 3, 8, 1);

    // The language box is read in every language: its caption is in two.
    QLabel* langCaption = label("Label_lang", page);
    langCaption->setText(QStringLiteral("Язык / Language"));
    g->addWidget(langCaption, r, 0);
    auto* lang = reg(new QComboBox(page), latinText("OfficeComboBox_lang"));
    for (const LanguageInfo* info : comboLanguages())
        lang->addItem(QIcon(languageFlag(info->index)), QString::fromUtf16(info->comboText), info->index);
    g->addWidget(lang, r++, 1);
    g->addWidget(label("LabelS_lang", page), r, 0);
    g->addWidget(edit("Edit_lang", page), r, 1);
    // The button is connected on creation and then fetched by name for the grid. The same pattern
    // is used for the printer, file, picture, skin and database buttons.
    connect(button("Button_lang", page), &QPushButton::clicked, this, [this] { chooseLanguage(); });
    g->addWidget(control(latinText("Button_lang")), r++, 2);

    g->addWidget(label("Label_NormRascht", page), r, 0, 1, 2);
    auto* one = radio("CheckRadio_NormRascht1", page);
    one->setText(QStringLiteral("1"));
    auto* hundred = radio("CheckRadio_NormRascht100", page);
    hundred->setText(QStringLiteral("100"));
    group(this, {one, hundred});
    auto* norms = new QHBoxLayout;
    norms->addWidget(one);
    norms->addWidget(hundred);
    g->addLayout(norms, r++, 2);

    g->addWidget(label("Label198", page), r, 0);
    auto* fonts = reg(new QComboBox(page), latinText("FontComboBox_ShriftOtch"));
    fonts->addItems(QFontDatabase::families());
    // The longest installed family name must not widen the page.
    for (QComboBox* combo : {lang, fonts}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(12);
    }
    g->addWidget(fonts, r++, 1);
    connect(button("Button_Printer", page), &QPushButton::clicked, this, [this] { choosePrinter(); });
    g->addWidget(control(latinText("Button_Printer")), r++, 1);
    g->setRowStretch(r, 1);
    return page;
}

QWidget* SettingsPages::buildVid()
{
    QWidget* page = newPage("TabSheetVid");
    auto* g = new QGridLayout(page);
    int r = 0;
    g->addWidget(check("CheckBox_IfAd", page), r++, 0, 1, 3);
    g->addWidget(colourButton("ColorButton_K", page), r, 0);
    g->addWidget(colourButton("ColorButton_B", page), r, 1);
    g->addWidget(colourButton("ColorButton_O", page), r++, 2);
    g->addWidget(check("CheckBox_IsCvMT", page), r++, 0, 1, 3);
    g->addWidget(colourButton("ColorButton_ProshMT", page), r, 0);
    g->addWidget(colourButton("ColorButton_NeOplMT", page), r++, 1);
    g->addWidget(check("CheckBox_PokPriv", page), r++, 0, 1, 3);
    g->addWidget(edit("Edit_FotoPriv", page), r, 0, 1, 2);
    connect(button("Button_FotoPriv", page), &QPushButton::clicked, this, [this] { chooseWelcomePicture(); });
    g->addWidget(control(latinText("Button_FotoPriv")), r++, 2);
    g->addWidget(check("CheckBox_IspFontUmolt", page), r++, 0, 1, 3);
    // Both list-font buttons open the same picker, and the flag tells it which button was pressed.
    connect(button("ButtonShrTipBl", page), &QPushButton::clicked, this, [this] { pickListFont(true); });
    connect(button("ButtonShrNamBl", page), &QPushButton::clicked, this, [this] { pickListFont(false); });
    g->addWidget(control(latinText("ButtonShrTipBl")), r, 0);
    g->addWidget(control(latinText("ButtonShrNamBl")), r++, 1);
    g->addWidget(check("Pok_Ves_Men", page), r++, 0, 1, 3);
    connect(button("Button_Skin", page), &QPushButton::clicked, this, [this] { chooseSkin(); });
    g->addWidget(control(latinText("Button_Skin")), r++, 0);
    g->setRowStretch(r, 1);
    return page;
}

QWidget* SettingsPages::buildBD()
{
    QWidget* page = newPage("TabSheetBD");
    auto* g = new QGridLayout(page);
    int r = 0;
    g->addWidget(label("Label_IspBD", page), r, 0);
    auto* local = radio("RadioBox_Local", page);
    auto* server = radio("RadioBox_Seti", page);
    // Disabled from the start. It is also in the enabling owners list, so its toggles still rerun
    // the enabling rules.
    server->setEnabled(false); // the server mode comes only from stored settings
    group(this, {local, server});
    g->addWidget(local, r, 1);
    g->addWidget(server, r++, 2);
    g->addWidget(label("Label_IPServer", page), r, 0);
    g->addWidget(edit("Edit_IPServer", page), r, 1);
    g->addWidget(label("Label_Portt", page), r, 2);
    g->addWidget(spin("SpinEdit_Portt", page), r++, 3);
    g->addWidget(edit("Edit_FileBD", page), r, 0, 1, 2);
    connect(button("Button_FileBD", page), &QPushButton::clicked, this, [this] { chooseDbFile(); });
    g->addWidget(control(latinText("Button_FileBD")), r, 2);
    // Reads the file field and nothing else: there is no server to ask.
    connect(button("Button_ProvSoed", page), &QPushButton::clicked, this,
            [this] { (void)control<QLineEdit>("Edit_FileBD")->text(); });
    g->addWidget(control(latinText("Button_ProvSoed")), r++, 3);
    g->addWidget(check("CheckBox_SohrMT", page), r++, 0, 1, 4);
    g->addWidget(check("CheckBox_FotoBD", page), r++, 0, 1, 4);
    g->addWidget(check("CheckBox_ZaprRabProg", page), r++, 0, 1, 4);
    g->addWidget(check("CheckBox_VestiLog", page), r, 0);
    g->addWidget(label("Label_VestiLog", page), r, 1);
    g->addWidget(spin("SpinEdit_VestiLogD", page), r++, 2);

    auto* panel = reg(new QGroupBox(page), latinText("ExPanel_BD"));
    auto* pl = new QVBoxLayout(panel);
    auto* view = reg(new QTreeView(panel), latinText("ListView_BD"));
    // The model shows the data's establishment list. A click shows the entry of the clicked row.
    m_zavedModel = new ZavedListModel(m_shell.data.zavedList(), this);
    view->setModel(m_zavedModel);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    connect(view, &QTreeView::clicked, this, [this](const QModelIndex& i) { showZavedEntry(i.row()); });
    pl->addWidget(view);
    auto* names = new QHBoxLayout;
    names->addWidget(edit("Edit_PREDPR", panel));
    names->addWidget(edit("Edit_ZAVED", panel));
    pl->addLayout(names);
    g->addWidget(panel, r++, 0, 1, 4);
    g->setRowStretch(r, 1);
    return page;
}

// ---------------------------------------------------------------------------------------------

ControlState SettingsPages::readState() const
{
    // The cast order matters. ColourButton must come before the general checkable test, and
    // non-checkable push buttons, labels, group boxes and the tree view match no branch, so they
    // are left out.
    ControlState st;
    for (auto it = m_controls.constBegin(); it != m_controls.constEnd(); ++it) {
        QWidget* w = it.value();
        if (auto* c = qobject_cast<ColourButton*>(w))
            st.insert(it.key(), c->value());
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
            st.insert(it.key(), b->isChecked());
        else if (auto* s = qobject_cast<QSpinBox*>(w))
            st.insert(it.key(), s->value());
        else if (auto* d = qobject_cast<QDateEdit*>(w))
            st.insert(it.key(), d->date().toString(QLatin1StringView(kMenuDateFormat)));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            st.insert(it.key(), e->text());
        else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            if (cb->isEditable())
                st.insert(it.key(), cb->currentText());
            else if (it.key() == QLatin1String("OfficeComboBox_lang"))
                st.insert(it.key(), cb->currentIndex() >= 0 ? cb->currentData().toInt() : -1);
            else
                st.insert(it.key(), cb->currentIndex());
        }
    }
    // When the language is negative, its key is removed, so controlsToSettings never sees a
    // language that was not chosen.
    if (st.value(latinText("OfficeComboBox_lang")).toInt() < 0)
        st.remove(latinText("OfficeComboBox_lang")); // nothing chosen: the language stays
    return st;
}

void SettingsPages::writeState(const ControlState& state)
{
    // Only the keys present in the given state are written. Controls it does not name keep their
    // current values.
    for (auto it = state.constBegin(); it != state.constEnd(); ++it) {
        QWidget* w = m_controls.value(it.key());
        const QVariant& v = it.value();
        // A key with no registered control is skipped.
        if (!w)
            continue;
        if (auto* c = qobject_cast<ColourButton*>(w))
            c->setValue(v.toInt());
        else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            if (v.toBool()) // a radio is unchecked by checking its partner
                r->setChecked(true);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
            b->setChecked(v.toBool());
        else if (auto* s = qobject_cast<QSpinBox*>(w))
            s->setValue(v.toInt());
        else if (auto* d = qobject_cast<QDateEdit*>(w))
            d->setDate(QDate::fromString(v.toString(), QLatin1StringView(kMenuDateFormat)));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(v.toString());
        else if (auto* cb = qobject_cast<QComboBox*>(w)) {
            if (cb->isEditable())
                cb->setCurrentText(v.toString());
            else if (it.key() == QLatin1String("OfficeComboBox_lang"))
                cb->setCurrentIndex(cb->findData(v.toInt()));
            else
                cb->setCurrentIndex(v.toInt() >= 0 && v.toInt() < cb->count() ? v.toInt() : -1);
        }
    }
}

void SettingsPages::runEnabling()
{
    // dependentEnabling maps control names to their enabled state, computed from the controls'
    // current values, so it must run after the values are written.
    const QHash<QString, bool> on = dependentEnabling(readState());
    for (auto it = on.constBegin(); it != on.constEnd(); ++it)
        if (QWidget* w = m_controls.value(it.key()))
            w->setEnabled(it.value());
    // A slot's colour goes with its font button.
    for (const FontSlotControl& c : fontSlotControls())
        if (ColourButton* colour = m_slotColours.value(c.slot))
            if (QWidget* font = m_controls.value(QString(c.button)))
                colour->setEnabled(font->isEnabled());
}

void SettingsPages::showSlotColours()
{
    // The slot key is 1-based, so slot 1 shows m_pending[0].Color.
    for (auto it = m_slotColours.constBegin(); it != m_slotColours.constEnd(); ++it)
        it.value()->setValue(m_pending[it.key() - 1].Color);
}

void SettingsPages::ShowSettings()
{
    Settings& cfg = m_shell.data.cfg;
    // The pending slots are reset from the stored settings, which throws away any font or colour
    // picked since the last apply.
    m_pending = cfg.FontSlots;
    showSlotColours();
    // Values go into the controls first, because runEnabling and the thumbnail both read them.
    writeState(settingsToControls(cfg, m_shell.locale));
    runEnabling();
    fillStyleChooser();
    refreshThumbnail();
    m_zavedModel->reload();
    if (cfg.isServerMode()) {
        // In server mode, the row whose ID matches the stored establishment is selected and shown.
        // The loop checks every row, so with duplicate IDs the last match stays current.
        for (int row = 0; row < m_shell.data.zavedList().size(); ++row)
            if (m_shell.data.zavedList().at(row).ID == cfg.ZavedId) {
                control<QTreeView>("ListView_BD")->setCurrentIndex(m_zavedModel->index(row, 0));
                showZavedEntry(row);
            }
    }
}

ApplyOutcome SettingsPages::ApplySettings()
{
    // The read control state and the pending font slots are passed together, with the live
    // settings and the locale, and the result of that call is returned.
    return controlsToSettings(readState(), m_pending, m_shell.data.cfg, m_shell.locale);
}

} // namespace pavrel
