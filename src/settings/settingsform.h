#pragma once
// The settings pages without widgets: the state of every page control as plain values, the
// rules that move values between the settings and that state, and the enabling of dependent
// controls. The window only copies this state into its widgets and back.

#include "common/environment.h"
#include "settings/settings.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace pavrel {

// Control name -> value: bool for check and radio boxes, int for spin fields, colour buttons and
// fixed combo boxes (item index; the language combo holds the LangIndex), QString for edit
// fields, editable combo boxes and date fields ("dd.MM.yyyy").
using ControlState = QHash<QString, QVariant>;
using FontSlotArray = std::array<FontSlot, kFontSlotCount>;

inline constexpr double kUnreadableMenuDate = 40900.0; // 23.12.2011
inline constexpr auto kMenuDateFormat = "dd.MM.yyyy";
inline constexpr int kMinServerAddress = 3;

// A font button with the slot it edits and the alignment box beside it (none for slots 9, 10).
struct FontSlotControl
{
    int slot; // 1-based
    QLatin1StringView button;
    QLatin1StringView align;
};
const QList<FontSlotControl>& fontSlotControls();

// A check box and the controls enabled exactly while it is checked (or unchecked).
struct EnablingRule
{
    QLatin1StringView check;
    QList<QLatin1StringView> dependents;
    bool whileUnchecked = false;
};
const QList<EnablingRule>& enablingRules();
// The controls of the database tab that the mode radio boxes govern.
QStringList databaseTabControls();
// Catalogue commands disabled in the server mode.
QStringList catalogueCommands();
// Enabled state of every dependent control for the check and radio boxes in `state`.
QHash<QString, bool> dependentEnabling(const ControlState& state);

// The value part of showing the settings. Dates above 10 are shown; when neither is at least 10
// MenuDatesOn is switched off (which happens at every start, before the dates are preset).
ControlState settingsToControls(Settings& cfg, const UserLocale& locale);
// The validity dates are not stored: with neither date set, the dates are off. Showing the
// settings applies this too.
void dropUnsetMenuDates(Settings& cfg);
// What every start does to the validity dates after the data file is read: unset dates switch
// them off, then they are preset to `today` and today plus MenuValidDays.
void startUpMenuDates(Settings& cfg, const QDate& today);

struct ApplyOutcome
{
    bool languageChanged = false; // LangIndex or LangFile taken: the texts must be applied again
    bool serverAccepted = true;   // false: address too short; port, file and title kept
};
// Takes every value from `state`; `pending` becomes the document fonts, with the alignments of
// the alignment boxes. Controls missing from `state` leave their values unchanged.
ApplyOutcome controlsToSettings(const ControlState& state, const FontSlotArray& pending, Settings& cfg,
                                const UserLocale& locale);

// A decimal number in the user's locale; anything else gives 1.
double parseCurrencyRate(const QString& text, const UserLocale& locale);
// "dd.MM.yyyy" as a date-time real; an unreadable text gives 23.12.2011.
double parseMenuDate(const QString& text);
QString menuDateText(double dateTimeReal);
// 2..6 for the highest checked RadioBoxO2..O6, otherwise 1.
quint8 roundModeFromState(const ControlState& state);
// The text a file field shows: the bare name for a file directly in programDir, else the full path.
QString fileFieldText(const QString& path, const QString& programDir);
quint8 styleBits(bool bold, bool italic, bool underline, bool strikeOut);

} // namespace pavrel
