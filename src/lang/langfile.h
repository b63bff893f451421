#pragma once
// Reading the user's language file (.lng) and the first-run language choice (yazik.txt).

#include <QString>
#include <QStringList>
#include <optional>

namespace pavrel {

class TextSource;
class UiPort;

// A language file is refused beyond this size; a complete one is far below it.
inline constexpr qint64 kMaxLanguageFileBytes = qint64{4} * 1024 * 1024;
inline constexpr int kMaxLanguageLineLength = 120;

struct LanguageFileContent
{
    enum class Status {
        Ok,         // lines holds every line of the file
        Missing,    // no such file
        Unreadable, // exists but cannot be opened or read
        TooLarge,   // over kMaxLanguageFileBytes
        OddSize,    // odd byte count: not UTF-16 text
        BadLine     // badLine is the index of the first empty, over-long or broken line
    };
    Status status = Status::Missing;
    QStringList lines; // the decoded lines, also for BadLine
    int badLine = -1;
};

// Decodes UTF-16 LE (a leading FF FE is skipped; U+0000 ends the text) and splits into lines.
QStringList decodeLanguageText(const QByteArray& bytes);

// Index of the first line that is empty, longer than 120 code units or holds an unpaired
// surrogate; -1 when every line is good.
int firstBadLanguageLine(const QStringList& lines);

LanguageFileContent readLanguageFile(const QString& path);

// The language index stored in a yazik.txt: the first 4 bytes as little-endian signed 32-bit,
// missing bytes 0. nullopt for a missing or unopenable file or a value outside 0..15.
std::optional<int> readYazik(const QString& path = QStringLiteral("yazik.txt"));

// The language file choice of the settings page: an open dialog starting at `current` (in
// ProgramDir when it names no folder). Returns the new text for the file field: the bare name for
// a file directly in ProgramDir, else the full path; nullopt when cancelled or unreadable.
std::optional<QString> chooseLanguageFile(UiPort& ui, const TextSource& texts, const QString& current,
                                          const QString& ProgramDir);

} // namespace pavrel
