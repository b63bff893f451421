/*
 * Shows photos. PictureLabel keeps the loaded picture as a source pixmap and redraws a scaled copy
 * whenever it is resized. TAForm6 places one such label above a fixed 20-pixel panel. It loads the
 * photo only outside server mode, and only when a path is given, then sizes itself with RamerForm
 * from the picture's size and the main window's size.
 */
#include "app/photoviewer.h"

#include "catalogue/photos.h"
#include "common/regularfile.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace pavrel {

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
    // The Ignored size policy and the 1×1 minimum let the layout shrink the label below the
    // pixmap's size, so rescale can fit the picture down.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

bool PictureLabel::loadPicture(const QString& path)
{
    const std::unique_ptr<QFile> file = openRegularFile(path);
    QImage image;
    if (file) {
        QImageReader reader(file.get());
        // setAutoTransform applies the image's orientation metadata, so a rotated camera photo
        // shows upright.
        reader.setAutoTransform(true);
        image = reader.read();
    }
    if (image.isNull()) {
        clearPicture();
        return false;
    }
    setPicture(QPixmap::fromImage(image));
    return true;
}

void PictureLabel::setPicture(const QPixmap& pixmap)
{
    m_source = pixmap;
    rescale();
}

void PictureLabel::clearPicture()
{
    m_source = QPixmap();
    clear();
}

void PictureLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Each resize rebuilds the shown copy from m_source rather than from the last scaled pixmap,
    // so shrinking and then growing loses no quality.
    rescale();
}

void PictureLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

void PictureLabel::rescale()
{
    if (m_source.isNull())
        return;
    const QSize room = size();
    // Scaled down only: a small picture keeps its own size.
    if (m_source.width() <= room.width() && m_source.height() <= room.height())
        setPixmap(m_source);
    else
        setPixmap(m_source.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

TAForm6::TAForm6(const QString& name, const QString& photoPath, QSize mainWindowSize, bool serverMode, QWidget* parent)
    : QDialog(parent), m_image(new PictureLabel(this))
{
    setObjectName(QStringLiteral("TAForm6"));
    setWindowTitle(name);
    m_image->setObjectName(QStringLiteral("Image_Foto"));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFixedHeight(20);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_image, 1);
    layout->addWidget(panel);
    if (serverMode || photoPath.isEmpty())
        return;
    if (m_image->loadPicture(photoPath))
        resize(RamerForm(m_image->pictureSize(), mainWindowSize));
}

} // namespace pavrel
