#include "data/appdata.h"
