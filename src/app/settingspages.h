#pragma once
// The settings pages of the application menu: menu header, menu, menu ending, requisition and
// the settings page with its three tabs. Values move between the settings and these controls
// only through ShowSettings and ApplySettings; the font, list-font, printer, skin and picture
// buttons act at once.

#include "app/colourbutton.h"
#include "app/shell.h"
#include "settings/menustyles.h"
#include "settings/settingsform.h"

#include <QFont>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace pavrel {

class ZavedListModel;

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

    void pickSlotFont(int slot);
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
    T* reg(T* w, const QString& name)
    {
        w->setObjectName(name);
        m_controls.insert(name, w);
        return w;
    }

    // The controls carry no caption of their own: the control-text table sets it by name.
    QCheckBox* check(const char* name, QWidget* parent);
    QRadioButton* radio(const char* name, QWidget* parent);
    QLabel* label(const char* name, QWidget* parent);
    QSpinBox* spin(const char* name, QWidget* parent);
    QLineEdit* edit(const char* name, QWidget* parent);
    QComboBox* alignCombo(const char* name, QWidget* parent);
    QPushButton* button(const char* name, QWidget* parent);
    QWidget* fontButton(const char* name, int slot, QWidget* parent);
    void showSlotColours();
    ColourButton* colourButton(const char* name, QWidget* parent);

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
