/*
 * Turns chosen pictures into reduced JPEG copies in the photo folder and attaches them to a dish
 * or to the dish editor's values. StorePhoto finds a free name from photoFileName and hands the
 * work to ShrinkJpeg, which scales with shrunkSize and writes through a QSaveFile. The add
 * functions call it after a file dialog, then mark the data modified and beep. Deletion goes
 * through deletePhotoFile, which removes only files whose canonical path lies inside the photo
 * folder. RamerForm sizes the viewer window from the picture and the main window.
 */
#include "catalogue/photos.h"

#include "common/format.h"
#include "common/messages.h"
#include "common/regularfile.h"
#include "common/textsource.h"
#include "common/uiport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

namespace pavrel {

namespace {

bool hasFolderPart(const QString& name)
{
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
}

QString folderOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).path();
}

bool isJpegFormat(const QByteArray& format)
{
    // Both spellings count as JPEG, so a JPEG source keeps its own extension in photoFileName.
    return format == "jpeg" || format == "jpg";
}

} // namespace

int roundHalfEven(double x)
{
    // Halves go to the even neighbour: 2.5 has floor 2, diff 0.5 and an even floor, so it gives 2;
    // 3.5 gives 4; 2.6 gives 3; -0.5 has floor -1, which is odd, so it gives 0.
    const double lower = std::floor(x);
    const double diff = x - lower;
    double r = diff < 0.5 ? lower : (diff > 0.5 ? lower + 1.0 : (std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0));
    return static_cast<int>(r);
}

QSize shrunkSize(QSize size, int maxHeight)
{
    // A picture no higher than maxHeight, or one with no positive height, keeps its size
    // unchanged.
    if (size.height() <= maxHeight || size.height() <= 0)
        return size;
    // For 4000×3000 and maxHeight 2000 the ratio is 1.5 and the width 4000 / 1.5 = 2666.67,
    // rounded to 2667; a very narrow picture still gets a width of at least 1.
    const double ratio = double(size.height()) / double(maxHeight);
    return QSize(std::max(1, roundHalfEven(size.width() / ratio)), maxHeight);
}

QString ShrinkJpeg(const QString& source, const QString& target, int maxHeight)
{
    const std::unique_ptr<QFile> in = openRegularFile(source);
    if (!in)
        return QDir::toNativeSeparators(source) + QStringLiteral("\n") + QFile(source).errorString();
    QImageReader reader(in.get());
    // Auto-transform applies the picture's stored orientation, so the size shrunk below is that of
    // the turned picture.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return QDir::toNativeSeparators(source) + QStringLiteral("\n") + reader.errorString();
    const QSize size = shrunkSize(image.size(), maxHeight);
    // Drawn onto white: JPEG has no transparency, and a transparent area must not turn black.
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        // The painter lives in its own scope so that drawing has ended before the image is handed
        // to the writer.
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size), image);
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return QDir::toNativeSeparators(target) + QStringLiteral("\n") + file.errorString();
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(kPhotoQuality);
    if (!writer.write(out)) {
        // Cancelling drops the temporary file, so a failed write leaves any existing target as it
        // was.
        file.cancelWriting();
        return QDir::toNativeSeparators(target) + QStringLiteral("\n") + writer.errorString();
    }
    // Only a successful commit replaces the target, and it replaces it as a whole.
    if (!file.commit())
        return QDir::toNativeSeparators(target) + QStringLiteral("\n") + file.errorString();
    return QString();
}

QString resolvePhoto(const AppData& data, const QString& name)
{
    // An empty name resolves to an empty path, which callers take as no photo at all.
    if (name.isEmpty())
        return QString();
    // A bare name, and a relative path such as "../x.jpg", are taken from the photo folder.
    return QDir(data.FotoDir).filePath(name);
}

QString photoBaseName(double dateTimeReal, const UserLocale& locale)
{
    // Only the first dot is removed: a dot text of "45000.5" would give the base "450005".
    QString text = FloatToDotText(dateTimeReal, locale);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text.remove(point, 1);
    return text;
}

QString photoFileName(const QString& base, const QString& source)
{
    const QString suffix = QFileInfo(source).suffix();
    // The source's own suffix is kept with its case; a source without a suffix gives a name
    // without an extension.
    QString ext = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
    const std::unique_ptr<QFile> in = openRegularFile(source);
    // A source that does not open, or whose format cannot be told, keeps its own suffix.
    const QByteArray format = in ? QImageReader::imageFormat(in.get()) : QByteArray();
    if (!format.isEmpty() && !isJpegFormat(format)) {
        // The copy is a JPEG whatever the source was; its name says so.
        const bool upper = !suffix.isEmpty() && suffix == suffix.toUpper();
        ext = upper ? QStringLiteral(".JPG") : QStringLiteral(".jpg");
    }
    return base + QStringLiteral("_B") + ext;
}

StoredPhoto StorePhoto(const AppData& data, const QString& source, const QString& base)
{
    // A bare name is looked up in the photo folder; any name with a slash or backslash is used as
    // given.
    const QString from = hasFolderPart(source) ? source : QDir(data.FotoDir).filePath(source);
    // A source that is not a file returns both fields empty, so callers give up without a notice.
    if (!QFileInfo(from).isFile())
        return {};
    const QString fileName = photoFileName(base, from);
    QDir dir(data.FotoDir);
    QString target = dir.filePath(fileName);
    // Never overwrite another dish's copy made under the same name.
    const qsizetype cut = fileName.lastIndexOf(QStringLiteral("_B"));
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = dir.filePath(fileName.left(cut) + QStringLiteral("_%1").arg(n) + fileName.mid(cut));
    const QString error = ShrinkJpeg(from, target, kPhotoMaxHeight);
    if (!error.isEmpty())
        return {QString(), error};
    return {target, QString()};
}

void deletePhotoFile(const AppData& data, const QString& name)
{
    const QString path = resolvePhoto(data, name);
    if (path.isEmpty())
        return;
    // Canonical paths resolve links and ".." parts; a missing file gives an empty path and is left
    // alone, as is anything not strictly below the folder.
    const QString file = QFileInfo(path).canonicalFilePath();
    const QString folder = QFileInfo(data.FotoDir).canonicalFilePath();
    if (file.isEmpty() || folder.isEmpty() || !file.startsWith(folder + QLatin1Char('/')))
        return;
    QFile::remove(file);
}

QString pictureDialogTitle()
{
    return QStringLiteral("Открыть фаил изображения");
}

QString pictureDialogFilter()
{
    return QStringLiteral("Все (*.bmp;*.jpg;*.jpeg;*.png)|*.bmp;*.jpg;*.jpeg;*.png|Bitmaps (*.bmp)|*.bmp|"
                          "JPEG (*.jpg)|*.jpg|JPEG (*.jpeg)|*.jpeg|PNG (*.png)|*.png");
}

bool addDishPhoto(CatalogueEnv env, const Clock& clock, const UserLocale& locale, int typeRow, int dishRow,
                  QString& lastPicture)
{
    // Only a selected dish can get a photo; a type row alone returns false.
    if (FindCatalogSelection(env.data, typeRow, dishRow) != SelectionFound::Dish)
        return false;
    // The folder is created first so the copy made below has a place to go.
    QDir().mkpath(env.data.FotoDir);
    const AListBl& dish = env.data.catalogue.tipList().at(typeRow).Bludi.at(dishRow);
    const std::optional<QString> chosen = env.ui.chooseOpenFile(
        pictureDialogTitle(), pictureDialogFilter(), folderOf(resolvePhoto(env.data, dish.Foto)), lastPicture);
    if (!chosen || chosen->isEmpty())
        return false;
    lastPicture = *chosen;
    // In server mode the base comes from the dish ID; otherwise it comes from the current time.
    const QString base = env.data.cfg.isServerMode() ? QStringLiteral("foto%1").arg(dish.ID)
                                                     : photoBaseName(toDateTimeReal(clock.now()), locale);
    const StoredPhoto stored = StorePhoto(env.data, *chosen, base);
    if (!stored.error.isEmpty()) {
        ShowNotice(env.ui, env.texts, stored.error, true);
        return false;
    }
    // An empty path without an error means the chosen file was not a regular file; the dish is
    // left unchanged.
    if (stored.path.isEmpty())
        return false;
    // The dish is looked up again through editTipList for writing; the reference above was read
    // through tipList.
    AListBl& target = env.data.catalogue.editTipList()[typeRow].Bludi[dishRow];
    target.Foto = stored.path;
    target.Izm = true;
    env.data.SetModified();
    PlayBeep(env.ui, env.data.cfg.SoundsOn);
    return true;
}

bool removeDishPhoto(CatalogueEnv env, int typeRow, int dishRow)
{
    if (FindCatalogSelection(env.data, typeRow, dishRow) != SelectionFound::Dish)
        return false;
    AListBl& dish = env.data.catalogue.editTipList()[typeRow].Bludi[dishRow];
    // The name is cleared even when the file stays because it lies outside the photo folder.
    if (!dish.Foto.isEmpty())
        deletePhotoFile(env.data, dish.Foto);
    dish.Foto.clear();
    dish.Izm = true;
    env.data.SetModified();
    PlayBeep(env.ui, env.data.cfg.SoundsOn);
    return true;
}

bool chooseEditorPhoto(CatalogueEnv env, const Clock& clock, const UserLocale& locale, QString& editorPhoto,
                       QString& lastPicture)
{
    QDir().mkpath(env.data.FotoDir);
    const std::optional<QString> chosen =
        env.ui.chooseOpenFile(pictureDialogTitle(), pictureDialogFilter(), folderOf(lastPicture), lastPicture);
    if (!chosen || chosen->isEmpty())
        return false;
    lastPicture = *chosen;
    // Unlike addDishPhoto, the editor always names the copy from the current time, even in server
    // mode.
    const StoredPhoto stored = StorePhoto(env.data, *chosen, photoBaseName(toDateTimeReal(clock.now()), locale));
    if (!stored.error.isEmpty()) {
        ShowNotice(env.ui, env.texts, stored.error, true);
        return false;
    }
    if (stored.path.isEmpty())
        return false;
    editorPhoto = stored.path;
    // The copy already exists on disk, so the data is marked modified now rather than when the
    // editor's values are saved.
    env.data.SetModified();
    PlayBeep(env.ui, env.data.cfg.SoundsOn);
    return true;
}

bool removeEditorPhoto(CatalogueEnv env, QString& editorPhoto)
{
    // The copy is deleted at once, before the editor's values are saved or cancelled.
    if (!editorPhoto.isEmpty())
        deletePhotoFile(env.data, editorPhoto);
    editorPhoto.clear();
    env.data.SetModified();
    PlayBeep(env.ui, env.data.cfg.SoundsOn);
    return true;
}

QString readablePhoto(const AppData& data, const QString& name)
{
    const QString path = resolvePhoto(data, name);
    // The path is returned only when openRegularFile gives a file; that file is closed again as
    // soon as the pointer goes out of scope.
    return openRegularFile(path) ? path : QString();
}

// The picture area is at most 100 pixels less than the main window's height and at most 50 less
// than its width, and the window adds 50 in height. For 800×600 in 1024×768 the window is 800×650.
// For 2000×1000 the width exceeds 974, so the height becomes round(1000 / (2000 / 974)) = 487 and
// the window 974×537.
QSize RamerForm(QSize picture, QSize mainWindow)
{
    const double W = picture.width();
    const double H = picture.height();
    const int MH = mainWindow.height();
    const int MW = mainWindow.width();
    // A picture without a positive side gets its own size, with negatives as 0, plus 50 in height;
    // this avoids dividing by zero below.
    if (W <= 0 || H <= 0)
        return QSize(std::max(0, picture.width()), std::max(0, picture.height()) + 50);
    const int a = std::max(1, H > MH - 100 ? MH - 100 : int(H));
    int height = a + 50;
    int width = roundHalfEven(W / (H / a));
    if (W <= MW - 50)
        return QSize(width, height);
    const int w = std::max(1, MW - 50);
    height = roundHalfEven(H / (W / w));
    const int b = std::max(1, height > MH - 100 ? MH - 100 : height);
    height = b + 50;
    width = roundHalfEven(W / (H / b));
    return QSize(width, height);
}

} // namespace pavrel
