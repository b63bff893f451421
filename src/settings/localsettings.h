#pragma once
// Settings of our own that the main data file has no field for (its format stays as it is):
// a small INI file beside the data files.

#include <QString>

namespace pavrel {

inline const QString kLocalSettingsFile = QStringLiteral("Pavrel.ini");

struct LocalSettings
{
    static constexpr int kDefaultBackupsKept = 20;
    static constexpr int kMaxBackupsKept = 999;
    int BackupsKept = kDefaultBackupsKept; // saves whose replaced files are kept; 0: none
};

// Reads the file in folder; a missing file, key or unusable value keeps the default.
LocalSettings readLocalSettings(const QString& folder);
// Writes the file in folder through a temporary file and a rename; false when it could not.
bool writeLocalSettings(const QString& folder, const LocalSettings& settings);

} // namespace pavrel
