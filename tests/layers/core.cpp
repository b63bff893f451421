// A core file as the layer check must accept: Qt Gui only, and a header of ours.
#include "layers/model.h"

#include <QAction>
#include <QImage>
#include <QtGui/QShortcut>
