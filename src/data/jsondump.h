#pragma once
// The data files as JSON, for support and automation. Keys are the stored names.

#include "data/maindata.h"
#include "data/reqfiles.h"

#include <QJsonObject>

namespace pavrel {

QJsonObject mainContentToJson(const MainContent& content);
QJsonObject requisitionToJson(const AListMTy& mty, bool withLineDetails);
QJsonObject historyToJson(const HistoryContent& history);

} // namespace pavrel
