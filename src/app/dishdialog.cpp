#include "app/dishdialog.h"

#include "app/cataloguepictures.h"
#include "app/photoviewer.h"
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
    label->setBuddy(field);
    box->addWidget(label);
    box->addWidget(field);
    return box;
}

} // namespace

TAForm4::TAForm4(Shell& shell, DishEditorValues& values, int typeRow, QString& lastPicture, QWidget* parent,
                 DishEditorMode mode)
    : QDialog(parent), m_shell(shell), m_values(values), m_mode(mode), m_typeRow(typeRow), m_lastPicture(lastPicture),
      m_photo(values.photo), m_name(new QLineEdit(this)), m_portion(new QLineEdit(this)), m_unit(new QComboBox(this)),
      m_price(new QLineEdit(this)), m_section(new QComboBox(this)), m_image(new PictureLabel(this))
{
    setObjectName(QStringLiteral("TAForm4"));
    Language& lang = shell.lang;
    UiPort& ui = shell.ui;
    m_values.accepted = false;
    PlayBeep(ui, shell.data.cfg.SoundsOn);
    // A separate line's title is the command's own ("Добавить отдельно").
    setWindowTitle(mode == DishEditorMode::SeparateLine ? lang.UiText(257) : values.name);

    m_name->setObjectName(QStringLiteral("Edit1"));
    m_name->setText(values.name);
    m_portion->setObjectName(QStringLiteral("Edit2"));
    m_portion->setText(FloatToLocaleText(values.portion, shell.locale));
    m_unit->setObjectName(QStringLiteral("ComboBox5"));
    m_unit->setEditable(true);
    m_unit->setInsertPolicy(QComboBox::NoInsert);
    QStringList units;
    for (const AListEdIzm& unit : std::as_const(shell.data.EdIzmList)) {
        const QString text = unit.Naim_ED.trimmed();
        if (!units.contains(text))
            units.append(text);
    }
    units.sort();
    m_unit->addItems(units);
    m_unit->setEditText(values.unit);
    m_price->setObjectName(QStringLiteral("Edit3"));
    m_price->setText(DishPriceText(values.price, shell.locale));
    m_price->setAlignment(Qt::AlignRight);
    m_section->setObjectName(QStringLiteral("ComboBox12"));
    for (int i = 0; i < 3; ++i)
        m_section->addItem(SectionIcon(i), lang.CheckedText(41 + i, 15, ui));
    m_section->setCurrentIndex(std::clamp(values.section, 0, 2));

    const bool server = IsServerMode(shell.data);
    for (QWidget* w : std::initializer_list<QWidget*>{m_name, m_portion, m_price, m_section, m_unit})
        w->setEnabled(!server);

    // The photo area.
    m_image->setObjectName(QStringLiteral("Image"));
    m_image->setMinimumSize(160, 120);
    m_image->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* udal = new QAction(QStringLiteral("Удалить изображение"), m_image);
    udal->setObjectName(QStringLiteral("Udal_Foto"));
    m_image->addAction(udal);
    connect(udal, &QAction::triggered, this, &TAForm4::removePhoto);
    connect(m_image, &PictureLabel::doubleClicked, this, &TAForm4::showViewer);
    auto* noPhoto = new NoPhotoLabel(this);
    noPhoto->onDoubleClick = [this] { choosePhoto(); };
    m_noPhoto = noPhoto;
    m_noPhoto->setObjectName(QStringLiteral("Image_NotFoto"));
    m_noPhoto->setAlignment(Qt::AlignCenter);
    m_noPhoto->setPixmap(NoPhotoPixmap(QSize(160, 120)));
    auto* fotoButton = new QPushButton(lang.CheckedText(447, 12, ui), this);
    fotoButton->setObjectName(QStringLiteral("Button_Foto"));
    connect(fotoButton, &QPushButton::clicked, this, &TAForm4::choosePhoto);

    auto* ok = new QPushButton(lang.CheckedText(261, 12, ui), this);
    ok->setObjectName(QStringLiteral("Button_OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(lang.CheckedText(262, 12, ui), this);
    cancel->setObjectName(QStringLiteral("Button_Cansel"));
    connect(ok, &QPushButton::clicked, this, &TAForm4::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    m_name->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->addLayout(captioned(makeLabel(QStringLiteral("Label10"), lang.CheckedText(260, 40, ui), this), m_name), 0,
                    0, 1, 3);
    grid->addLayout(captioned(makeLabel(QStringLiteral("Label2"), lang.CheckedText(141, 15, ui), this), m_portion), 1,
                    0);
    grid->addLayout(captioned(makeLabel(QStringLiteral("Label5"), lang.CheckedText(399, 18, ui), this), m_unit), 1, 1);
    grid->addLayout(captioned(makeLabel(QStringLiteral("Label3"), lang.CheckedText(46, 15, ui), this), m_price), 1, 2);
    grid->addLayout(captioned(makeLabel(QStringLiteral("Label4"), lang.CheckedText(142, 20, ui), this), m_section), 2,
                    0, 1, 3);
    grid->addWidget(m_image, 3, 0, 1, 3);
    grid->addWidget(m_noPhoto, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fotoButton);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->setRowStretch(3, 1);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);

    if (mode == DishEditorMode::SeparateLine) {
        // The line keeps neither a unit nor a photo.
        m_unit->setEnabled(false);
        fotoButton->setEnabled(false);
        m_noPhoto->setEnabled(false); // no double click to pick one
    }

    showPhoto();
}

TAForm4::~TAForm4()
{
    PlayBeep(m_shell.ui, m_shell.data.cfg.SoundsOn);
}

void TAForm4::showPhoto()
{
    const Settings& cfg = m_shell.data.cfg;
    bool shown = false;
    if (!(IsServerMode(m_shell.data) && cfg.PhotosInDb)) {
        const QString path = ReadablePhoto(m_shell.data, m_photo);
        shown = !path.isEmpty() && m_image->loadPicture(path);
    }
    if (!shown)
        m_image->clearPicture();
    m_image->setVisible(shown);
    m_noPhoto->setVisible(!shown);
}

void TAForm4::choosePhoto()
{
    if (ChooseEditorPhoto({m_shell.data, m_shell.ui, m_shell.lang}, m_shell.clock, m_shell.locale, m_photo,
                          m_lastPicture))
        showPhoto();
}

void TAForm4::removePhoto()
{
    RemoveEditorPhoto({m_shell.data, m_shell.ui, m_shell.lang}, m_photo);
    showPhoto();
}

void TAForm4::showViewer()
{
    const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    const QSize mainSize = main ? main->size() : QSize(1000, 740);
    TAForm6 viewer(m_name->text(), ReadablePhoto(m_shell.data, m_photo), mainSize, IsServerMode(m_shell.data), this);
    if (viewer.hasPicture() && m_shell.execDialog)
        m_shell.execDialog(viewer);
}

void TAForm4::okClicked()
{
    if (m_mode == DishEditorMode::SeparateLine && m_name->text().trimmed().isEmpty()) {
        ShowNotice(m_shell.ui, m_shell.lang, m_shell.lang.UiText(269), true); // "Измените наименование блюда."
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
    input.priceEnabled = m_price->isEnabled();
    const DishEditorCheck check =
        CheckDishEditor({m_shell.data, m_shell.ui, m_shell.lang}, m_shell.locale, m_typeRow, input, m_values);
    if (!check.accepted) {
        if (check.focus == DishField::Name)
            m_name->setFocus();
        else if (check.focus == DishField::Portion)
            m_portion->setFocus();
        else if (check.focus == DishField::Price)
            m_price->setFocus();
        return;
    }
    m_values.photo = m_photo;
    accept();
}

} // namespace pavrel
