/*
 * Builds and runs the dish editor dialog. The constructor fills the fields from the caller's
 * DishEditorValues and lays them out around a photo area. It then disables whatever the mode or
 * server setting forbids. The photo is edited in a local copy, m_photo; picking, removing and
 * viewing it go through the shared photo helpers, and each change ends in showPhoto, which
 * switches between the picture and the no-photo label. On OK the field texts go to
 * checkDishEditor, and only when it accepts is the photo written back into the caller's values and
 * the dialog accepted. A beep marks both opening and closing.
 */
#include "app/dishdialog.h"

#include "app/apptexts.h"
#include "app/cataloguepictures.h"
#include "app/photoviewer.h"
#include "catalogue/cataloguetexts.h"
#include "catalogue/photos.h"
#include "common/format.h"
#include "common/messages.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace pavrel {

namespace {

// A label that runs a callback on double click, after the base handling; an empty callback is
// skipped.
class NoPhotoLabel : public QLabel
{
public:
    using QLabel::QLabel;
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QLabel::mouseDoubleClickEvent(event);
        if (onDoubleClick)
            onDoubleClick();
    }
};

// Creates a caption parented to the dialog and gives it its own object name.
QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// A caption over its field, a little apart from it.
QVBoxLayout* captioned(QLabel* label, QWidget* field)
{
    auto* box = new QVBoxLayout;
    box->setSpacing(4);
    // The buddy links the caption to its field, so a mnemonic in the caption moves the focus to
    // the field.
    label->setBuddy(field);
    box->addWidget(label);
    box->addWidget(field);
    return box;
}

} // namespace

// values and lastPicture are held by reference and must outlive the dialog; the photo is copied,
// so a cancelled edit leaves values.photo as it was.
TAForm4::TAForm4(Shell& shell, DishEditorValues& values, int typeRow, QString& lastPicture, QWidget* parent,
                 DishEditorMode mode)
    : QDialog(parent), m_shell(shell), m_values(values), m_mode(mode), m_typeRow(typeRow), m_lastPicture(lastPicture),
      m_photo(values.photo), m_name(new QLineEdit(this)), m_portion(new QLineEdit(this)), m_unit(new QComboBox(this)),
      m_price(new QLineEdit(this)), m_section(new QComboBox(this)), m_image(new PictureLabel(this))
{
    setObjectName(QStringLiteral("TAForm4"));
    // Cleared first, so a dialog closed without a passing OK leaves it false.
    m_values.accepted = false;
    PlayBeep(shell.ui, shell.data.cfg.SoundsOn);
    // A separate line's title is the command's own ("Добавить отдельно").
    setWindowTitle(mode == DishEditorMode::SeparateLine ? shell.lang.UiText(apptext::AddSeparately) : values.name);
    // The captions are checked in this order: fields, photo button, OK and Cancel, labels.
    setUpFields();
    buildPhotoArea();
    buildButtons();
    // buildLayout places m_noPhoto and the buttons, so it must follow the two steps that create
    // them; applyMode also uses m_fotoButton and m_noPhoto.
    buildLayout();
    applyMode();
    // Last, so the visibility it chooses is the one the dialog opens with.
    showPhoto();
}

void TAForm4::setUpFields()
{
    const DishEditorValues& values = m_values;
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_name->setText(values.name);
    m_portion->setObjectName(QStringLiteral("Edit2"));
    m_portion->setText(floatToLocaleText(values.portion, m_shell.locale));
    m_unit->setObjectName(QStringLiteral("ComboBox5"));
    // Editable with NoInsert: the user may type a unit that is not in the list, but typing never
    // adds it; okClicked reads the typed text back through currentText.
    m_unit->setEditable(true);
    m_unit->setInsertPolicy(QComboBox::NoInsert);
    QStringList units;
    // Names are trimmed before the duplicate test, so units that differ only in edge spaces give a
    // single entry; the list is then sorted.
    for (const AListEdIzm& unit : std::as_const(m_shell.data.catalogue.edIzmList())) {
        const QString text = unit.Naim_ED.trimmed();
        if (!units.contains(text))
            units.append(text);
    }
    units.sort();
    m_unit->addItems(units);
    // The stored unit is shown even when it is not among the listed names.
    m_unit->setEditText(values.unit);
    m_price->setObjectName(QStringLiteral("Edit3"));
    m_price->setText(dishPriceText(values.price, m_shell.locale));
    m_price->setAlignment(Qt::AlignRight);
    m_section->setObjectName(QStringLiteral("ComboBox12"));
    // Section captions are consecutive text ids from FirstSection, so combo index i is section i.
    for (int i = 0; i < 3; ++i)
        m_section->addItem(sectionIcon(i), m_shell.lang.CheckedText(apptext::FirstSection + i, 15, m_shell.ui));
    // A stored section outside 0 to 2 is clamped: 5 shows as 2, and -1 shows as 0.
    m_section->setCurrentIndex(std::clamp(values.section, 0, 2));
}

void TAForm4::buildPhotoArea()
{
    m_image->setObjectName(QStringLiteral("Image"));
    m_image->setMinimumSize(160, 120);
    // The widget's own actions become its right-click menu, which is how the delete action below
    // is offered.
    m_image->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* udal = new QAction(m_shell.lang.UiText(apptext::DeleteEditorPhoto), m_image);
    udal->setObjectName(QStringLiteral("Udal_Foto"));
    m_image->addAction(udal);
    connect(udal, &QAction::triggered, this, &TAForm4::removePhoto);
    // A double click on a shown photo opens the viewer; the no-photo label instead opens the
    // picker.
    connect(m_image, &PictureLabel::doubleClicked, this, &TAForm4::showViewer);
    auto* noPhoto = new NoPhotoLabel(this);
    // Double-clicking the no-photo picture does the same as the photo button.
    noPhoto->onDoubleClick = [this] { choosePhoto(); };
    m_noPhoto = noPhoto;
    m_noPhoto->setObjectName(QStringLiteral("Image_NotFoto"));
    m_noPhoto->setAlignment(Qt::AlignCenter);
    m_noPhoto->setPixmap(noPhotoPixmap(QSize(160, 120)));
}

void TAForm4::buildButtons()
{
    Language& lang = m_shell.lang;
    UiPort& ui = m_shell.ui;
    m_fotoButton = new QPushButton(lang.CheckedText(apptext::Photo, 12, ui), this);
    m_fotoButton->setObjectName(QStringLiteral("Button_Foto"));
    connect(m_fotoButton, &QPushButton::clicked, this, &TAForm4::choosePhoto);
    m_ok = new QPushButton(lang.CheckedText(apptext::Apply, 12, ui), this);
    m_ok->setObjectName(QStringLiteral("Button_OK"));
    // As the default button, OK is pressed by Enter in a line edit.
    m_ok->setDefault(true);
    m_cancel = new QPushButton(lang.CheckedText(apptext::Cancel, 12, ui), this);
    m_cancel->setObjectName(QStringLiteral("Button_Cansel"));
    connect(m_ok, &QPushButton::clicked, this, &TAForm4::okClicked);
    // Cancel rejects without copying m_photo back into the caller's values.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TAForm4::buildLayout()
{
    Language& lang = m_shell.lang;
    UiPort& ui = m_shell.ui;
    // The name field is at least 48 average characters wide, so the dialog opens wide enough for
    // long names.
    m_name->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    // Grid: the name spans row 0; portion, unit and price share row 1; the section spans row 2;
    // the photo is in row 3 and the buttons in row 4.
    grid->addLayout(
        captioned(makeLabel(QStringLiteral("Label10"), lang.CheckedText(apptext::DishName, 40, ui), this), m_name), 0,
        0, 1, 3);
    grid->addLayout(
        captioned(makeLabel(QStringLiteral("Label2"), lang.CheckedText(apptext::Portion, 15, ui), this), m_portion), 1,
        0);
    grid->addLayout(
        captioned(makeLabel(QStringLiteral("Label5"), lang.CheckedText(apptext::Unit, 18, ui), this), m_unit), 1, 1);
    grid->addLayout(
        captioned(makeLabel(QStringLiteral("Label3"), lang.CheckedText(apptext::Price, 15, ui), this), m_price), 1, 2);
    grid->addLayout(
        captioned(makeLabel(QStringLiteral("Label4"), lang.CheckedText(apptext::Section, 20, ui), this), m_section), 2,
        0, 1, 3);
    // The picture and the no-photo label share one cell; showPhoto makes exactly one of them
    // visible.
    grid->addWidget(m_image, 3, 0, 1, 3);
    grid->addWidget(m_noPhoto, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_fotoButton);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    // Extra height goes to the photo row, and the three columns share the width equally.
    grid->setRowStretch(3, 1);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
}

void TAForm4::applyMode()
{
    // Server mode disables every field. The price is then read in okClicked as not enabled and
    // passed on as priceEnabled.
    const bool server = m_shell.data.cfg.isServerMode();
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_portion, m_price, m_section, m_unit})
        w->setEnabled(!server);
    if (m_mode == DishEditorMode::SeparateLine) {
        // The line keeps neither a unit nor a photo.
        m_unit->setEnabled(false);
        m_fotoButton->setEnabled(false);
        m_noPhoto->setEnabled(false); // no double click to pick one
    }
}

TAForm4::~TAForm4()
{
    // Matches the beep played when the dialog opened.
    PlayBeep(m_shell.ui, m_shell.data.cfg.SoundsOn);
}

void TAForm4::showPhoto()
{
    const Settings& cfg = m_shell.data.cfg;
    bool shown = false;
    // A file is looked for only when photos are not kept in the database under server mode.
    // Otherwise the no-photo picture shows.
    if (!(m_shell.data.cfg.isServerMode() && cfg.PhotosInDb)) {
        const QString path = readablePhoto(m_shell.data, m_photo);
        // Shown only when a readable path exists and the picture loads; an empty path or a failed
        // load leaves the no-photo label.
        shown = !path.isEmpty() && m_image->loadPicture(path);
    }
    if (!shown)
        m_image->clearPicture();
    m_image->setVisible(shown);
    m_noPhoto->setVisible(!shown);
}

void TAForm4::choosePhoto()
{
    // chooseEditorPhoto may update m_photo and m_lastPicture; the area is redrawn only when it
    // returns true.
    if (chooseEditorPhoto({m_shell.data, m_shell.ui, m_shell.lang}, m_shell.clock, m_shell.locale, m_photo,
                          m_lastPicture))
        showPhoto();
}

void TAForm4::removePhoto()
{
    removeEditorPhoto({m_shell.data, m_shell.ui, m_shell.lang}, m_photo);
    // Redrawn whatever the removal did, so the area keeps matching m_photo.
    showPhoto();
}

void TAForm4::showViewer()
{
    // The viewer is sized from the main window; with no parent widget, a fixed default size is
    // used.
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    const QSize mainSize = main ? main->size() : QSize(1000, 740);
    TAForm6 viewer(m_name->text(), readablePhoto(m_shell.data, m_photo), mainSize, m_shell.data.cfg.isServerMode(),
                   this);
    // A viewer with no picture is not opened, and the dialog runs only through the shell's
    // execDialog when one is set.
    if (viewer.hasPicture() && m_shell.execDialog)
        m_shell.execDialog(viewer);
}

void TAForm4::okClicked()
{
    // A separate line must have a name: a blank one such as three spaces gives a notice and keeps
    // the dialog open with the name field focused.
    if (m_mode == DishEditorMode::SeparateLine && m_name->text().trimmed().isEmpty()) {
        ShowNotice(m_shell.ui, m_shell.lang, m_shell.lang.UiText(cataloguetext::ChangeDishName), true);
        m_name->setFocus();
        return;
    }
    DishEditorInput input;
    input.name = m_name->text();
    input.portion = m_portion->text();
    input.price = m_price->text();
    input.unit = m_unit->currentText();
    input.section = m_section->currentIndex();
    input.newDish = m_values.newDish;
    // Tells the check whether the price was editable; it is false in server mode.
    input.priceEnabled = m_price->isEnabled();
    const DishEditorCheck check =
        checkDishEditor({m_shell.data, m_shell.ui, m_shell.lang}, m_shell.locale, m_typeRow, input, m_values);
    if (!check.accepted) {
        // The focus goes to the field the check names; any other answer leaves the focus where it
        // is.
        if (check.focus == DishField::Name)
            m_name->setFocus();
        else if (check.focus == DishField::Portion)
            m_portion->setFocus();
        else if (check.focus == DishField::Price)
            m_price->setFocus();
        return;
    }
    // Written back only after the check passes, so a failed OK or a Cancel keeps the caller's
    // photo.
    m_values.photo = m_photo;
    accept();
}

} // namespace pavrel
