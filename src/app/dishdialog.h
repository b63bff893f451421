#pragma once
// TAForm4: the dish editor.

#include "app/shell.h"
#include "catalogue/catalogue.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pavrel {

class PictureLabel;

// Catalogue: a dish of a type. SeparateLine: a requisition line that is not in the catalogue; it
// needs a name, and has no unit or photo to keep, so those controls are shown disabled.
enum class DishEditorMode { Catalogue, SeparateLine };

class TAForm4 : public QDialog
{
    Q_OBJECT
public:
    // typeRow: the type whose dishes a new name must not repeat (-1: none). lastPicture: the
    // remembered picture choice, updated when a photo is picked.
    TAForm4(Shell& shell, DishEditorValues& values, int typeRow, QString& lastPicture, QWidget* parent = nullptr,
            DishEditorMode mode = DishEditorMode::Catalogue);
    ~TAForm4() override;

    QString editorPhoto() const { return m_photo; }
    PictureLabel* image() const { return m_image; }
    QLabel* noPhoto() const { return m_noPhoto; }

public slots:
    void okClicked();
    void choosePhoto();
    void removePhoto();
    void showViewer();

private:
    // The build steps of the constructor, in the order the captions are checked.
    void setUpFields();
    void buildPhotoArea();
    void buildButtons();
    void buildLayout();
    // Server mode and a separate line disable what cannot be edited.
    void applyMode();
    void showPhoto();

    Shell& m_shell;
    DishEditorValues& m_values;
    DishEditorMode m_mode;
    int m_typeRow;
    QString& m_lastPicture;
    QString m_photo;
    QLineEdit* m_name;
    QLineEdit* m_portion;
    QComboBox* m_unit;
    QLineEdit* m_price;
    QComboBox* m_section;
    PictureLabel* m_image;
    QLabel* m_noPhoto = nullptr;
    QPushButton* m_fotoButton = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace pavrel
