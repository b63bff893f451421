#pragma once
// Pictures of the catalogue drawn by code: the 43 type signs, the section marks, the no-photo picture.

#include <QIcon>
#include <QPixmap>

namespace pavrel {

inline constexpr int kTypeSignPictures = 43;

// Sign k (0-42) of a dish type, 16 x 16.
QPixmap typeSignPixmap(int k);
QIcon typeSignIcon(int k);
// The mark of a responsible section (0 kitchen, 1 bartender, 2 waiter), 16 x 16.
QIcon sectionIcon(int section);
// Shown where a dish has no photo.
QPixmap noPhotoPixmap(QSize size = QSize(160, 120));

} // namespace pavrel
