// A core file that breaks the layer rule twice, once in each spelling, and once through a header.
#include "layers/model.h"
#include "layers/view.h"

#include <QTableView>
