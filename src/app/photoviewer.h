#pragma once
// Picture areas of the catalogue and the photo viewer TAForm6.

#include <QDialog>
#include <QLabel>
#include <QPixmap>

namespace pavrel {

// Shows a picture scaled down to fit with its proportions kept, centred; reports double-clicks.
class PictureLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PictureLabel(QWidget* parent = nullptr);
    // Loads a picture file; false (and an empty picture) when it cannot be read.
    bool loadPicture(const QString& path);
    void setPicture(const QPixmap& pixmap);
    void clearPicture();
    bool hasPicture() const { return !m_source.isNull(); }
    QSize pictureSize() const { return m_source.size(); }

signals:
    void doubleClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rescale();
    QPixmap m_source;
};

// The viewer: the picture in a window sized by RamerForm above a 20-pixel panel.
class TAForm6 : public QDialog
{
    Q_OBJECT
public:
    // An empty photo, one that cannot be read, or server mode leave the viewer without a picture:
    // it is then not shown at all.
    TAForm6(const QString& name, const QString& photoPath, QSize mainWindowSize, bool serverMode,
            QWidget* parent = nullptr);
    bool hasPicture() const { return m_image->hasPicture(); }

private:
    PictureLabel* m_image;
};

} // namespace pavrel
