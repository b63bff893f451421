#include "output/officedocument.h"
