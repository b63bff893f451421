#pragma once
// Dish photos: reduced JPEG copies in the photo folder, and the viewer's window size.

#include "catalogue/catalogue.h"

#include <QSize>
#include <QString>

namespace pavrel {

inline constexpr int kPhotoMaxHeight = 2000;
inline constexpr int kPhotoQuality = 90;

// Round to the nearest integer, halves to even.
int roundHalfEven(double x);

// The size a picture of `size` is stored at: height at most maxHeight, proportions kept.
QSize shrunkSize(QSize size, int maxHeight);

// Re-saves the picture at `source` as a JPEG of at most maxHeight pixels high at `target`
// (replacing it as a whole). Returns an empty text on success, else the reader's or writer's
// message; then the target is untouched.
QString ShrinkJpeg(const QString& source, const QString& target, int maxHeight);

// A stored photo name as a path: a bare name lives in the photo folder.
QString resolvePhoto(const AppData& data, const QString& name);

// The generated base name: the digits of the date-time real's dot text.
QString photoBaseName(double dateTimeReal, const UserLocale& locale);

// The copy's file name for a source: base + "_B" + the source's extension (a picture that is
// converted to JPEG gets ".jpg", upper-case when the source's extension was).
QString photoFileName(const QString& base, const QString& source);

struct StoredPhoto
{
    QString path;  // the copy; empty on failure
    QString error; // the message to show; empty when the source simply did not exist
};
// Copies a chosen picture into the photo folder under a name made from `base`; an existing file
// of that name (another dish's photo) is never replaced: a counter is added instead.
StoredPhoto StorePhoto(const AppData& data, const QString& source, const QString& base);

// Deletes a photo copy. Only files inside the photo folder are deleted: a name pointing elsewhere
// is the user's own picture, which the dish merely stops referring to. A missing file is skipped.
void deletePhotoFile(const AppData& data, const QString& name);

// The picture dialog texts (they have no language line).
QString pictureDialogTitle();
QString pictureDialogFilter();

// From the main window: the chosen picture becomes the selected dish's photo. lastPicture is
// the remembered choice. True when the dish's photo changed.
bool addDishPhoto(CatalogueEnv env, const Clock& clock, const UserLocale& locale, int typeRow, int dishRow,
                  QString& lastPicture);
// From the main window: deletes the selected dish's photo copy and clears its Foto.
bool removeDishPhoto(CatalogueEnv env, int typeRow, int dishRow);

// In the dish editor: a new photo for the editor values (the copy is made at once).
bool chooseEditorPhoto(CatalogueEnv env, const Clock& clock, const UserLocale& locale, QString& editorPhoto,
                       QString& lastPicture);
// In the dish editor: deletes the editor photo's copy at once.
bool removeEditorPhoto(CatalogueEnv env, QString& editorPhoto);

// A photo that can be shown: the path when the file opens for reading, else empty.
QString readablePhoto(const AppData& data, const QString& name);

// The viewer window size for a picture, given the main window's size.
QSize RamerForm(QSize picture, QSize mainWindow);

} // namespace pavrel
