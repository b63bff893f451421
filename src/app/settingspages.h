#pragma once
// The settings pages of the application menu: menu header, menu, menu ending, requisition and
// the settings page with its three tabs. Values move between the settings and these controls
// only through ShowSettings and ApplySettings; the font, list-font, printer, skin and picture
// buttons act at once.

#include "app/shell.h"
#include "settings/menustyles.h"
#include "settings/settingsform.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QFont>
#include <QHash>
#include <QPushButton>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace pavrel {

// A button that shows and holds a colour (0x00BBGGRR).
class ColourButton : public QPushButton
{
    Q_OBJECT
public:
    ColourButton(const QString& name, const QString& caption, QWidget* parent);
    qint32 value() const { return m_value; }
    void setValue(qint32 colour);

private:
    qint32 m_value = 0;
};

// The establishments of ZavedList: company name and establishment name.
class ZavedListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    ZavedListModel(const QList<ZavedEntry>& list, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool setHeaderData(int section, Qt::Orientation o, const QVariant& value, int role) override;
    void reload();

private:
    const QList<ZavedEntry>& m_list;
    QString m_headers[2];
};

// The skin choice: the 24 looks, preset to the current one.
class SkinDialog : public QDialog
{
    Q_OBJECT
public:
    SkinDialog(int current, const TextSource& texts, QWidget* parent);
    int chosen() const;
    QListWidget* list() const { return m_list; }

private:
    QListWidget* m_list;
};

// Tool tips of the main window's labels, boxes, fields and buttons shown only while hints are on.
class HintSwitch : public QObject
{
    Q_OBJECT
public:
    explicit HintSwitch(QWidget* root);
    void setHintsOn(bool on) { m_on = on; }
    bool hintsOn() const { return m_on; }
    // Whether a tool tip of this object is held back now.
    bool suppresses(QObject* object) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_root;
    bool m_on = true;
};

// The list font record of a font chosen in the font dialog.
TFon FontToTFon(const QFont& font, qint32 colour);
QFont fontOfSlot(const FontSlot& slot);

class SettingsPages : public QObject
{
    Q_OBJECT
public:
    SettingsPages(Shell& shell, QWidget* owner);

    // Application menu items 0 to 4.
    QWidget* page(int item) const { return m_pages.value(item); }
    QTabWidget* tabs() const { return m_tabs; }
    QWidget* control(const QString& name) const { return m_controls.value(name); }
    template <class T>
    T* control(const char* name) const
    {
        return qobject_cast<T*>(m_controls.value(QString::fromLatin1(name)));
    }

    void ShowSettings();
    ApplyOutcome ApplySettings();
    ControlState readState() const;
    void writeState(const ControlState& state);
    // Enables the dependent controls from the current check and radio boxes.
    void runEnabling();
    const FontSlotArray& pending() const { return m_pending; }

    void PickSlotFont(int slot);
    // The colour of a pending font slot, chosen with the colour button beside its font button.
    void pickSlotColour(int slot);
    ColourButton* slotColour(int slot) const { return m_slotColours.value(slot); }
    static QString slotColourName(int slot);
    void pickListFont(bool typeList);
    void pickColour(ColourButton* button);
    void choosePrinter();
    void chooseSkin();
    void chooseWelcomePicture();
    void chooseLanguage();
    void chooseDbFile();
    void chooseTemplate(const QString& edit);
    // The designer on the template the field names, or on the report's template in force when
    // it names none; a file it saves to goes into the field and the report takes it at once,
    // the setting when the settings are applied.
    void designTemplate(const QString& edit, int captionLine);
    void showZavedEntry(int row);

    // Menu styles: the chooser puts a style into the page controls (applied with the others);
    // the thumbnail shows the first sheet of the colourful menu as the controls now say.
    void chooseMenuStyle(int index);
    void saveMenuStyleAs();
    void exportMenuStyle();
    void importMenuStyle();
    void refreshThumbnail();
    // The settings as the page controls and the pending fonts now say.
    Settings pendingSettings() const;

private:
    QWidget* buildStylePanel(QWidget* parent);
    void fillStyleChooser();
    void putStyleIntoControls(const MenuStyle& style);
    void scheduleThumbnail();

    QWidget* buildShapka();
    QWidget* buildMenu();
    QWidget* buildZav();
    QWidget* buildMenTr();
    QWidget* buildNastr();
    QWidget* buildOsn();
    QWidget* buildVid();
    QWidget* buildBD();

    template <class T>
    T* reg(T* w, const QString& name);
    QCheckBox* check(const char* name, const QString& text, QWidget* parent);
    QRadioButton* radio(const char* name, const QString& text, QWidget* parent);
    QLabel* label(const char* name, const QString& text, QWidget* parent);
    QSpinBox* spin(const char* name, QWidget* parent);
    QLineEdit* edit(const char* name, QWidget* parent);
    QComboBox* alignCombo(const char* name, QWidget* parent, bool vertical = false);
    QPushButton* button(const char* name, const QString& text, QWidget* parent);
    QWidget* fontButton(const char* name, int slot, QWidget* parent);
    void showSlotColours();
    ColourButton* colourButton(const char* name, const QString& text, QWidget* parent);

    Shell& m_shell;
    QWidget* m_owner;
    QHash<int, QWidget*> m_pages;
    QHash<QString, QWidget*> m_controls;
    QTabWidget* m_tabs = nullptr;
    ZavedListModel* m_zavedModel = nullptr;
    FontSlotArray m_pending{};
    QHash<int, ColourButton*> m_slotColours; // by slot number
    QString m_pictureDir;
    QList<MenuStyle> m_savedStyles;
    QTimer* m_thumbnailTimer = nullptr;
    bool m_fillingStyles = false;
};

} // namespace pavrel
