#pragma once
// Included by both fixtures; widget-free.
#include <QString>
