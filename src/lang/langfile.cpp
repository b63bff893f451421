/*
 * Turns a user's language file into checked lines, reads the first-run language index from a small
 * binary file, and runs the dialog that picks a language file. readLanguageFile checks the file
 * for existence, openability and size, then passes the bytes to decodeLanguageText and the lines
 * to firstBadLanguageLine. Each refusal becomes its own status rather than a message, so the
 * caller decides what the user sees.
 */
#include "lang/langfile.h"
#include "lang/languages.h"

#include "common/regularfile.h"
#include "common/textsource.h"
#include "common/uiport.h"
#include "lang/uilines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pavrel {

QStringList decodeLanguageText(const QByteArray& bytes)
{
    qsizetype offset = 0;
    // Only a leading byte order mark is skipped; later FF FE pairs decode as ordinary text.
    if (bytes.size() >= 2 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xFE)
        offset = 2;
    // Integer division drops a trailing odd byte: 7 bytes after the mark give 2 units.
    // readLanguageFile refuses odd sizes before calling this.
    const qsizetype units = (bytes.size() - offset) / 2;
    QString text;
    text.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        // Little-endian: the low byte comes first, so bytes 41 04 give U+0441.
        const char16_t u = char16_t(quint8(bytes[offset + 2 * i]) | (quint8(bytes[offset + 2 * i + 1]) << 8));
        // A zero unit ends the text, and every line after it is ignored.
        if (u == 0)
            break;
        text.append(QChar(u));
    }
    return splitLines(text);
}

int firstBadLanguageLine(const QStringList& lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // The limit counts UTF-16 code units, so a character outside the basic plane uses two of
        // the 120.
        if (line.isEmpty() || line.size() > kMaxLanguageLineLength)
            return i;
        for (qsizetype k = 0; k < line.size(); ++k) {
            const QChar c = line.at(k);
            // A high surrogate directly followed by a low one is a valid pair, and both are passed
            // over. A lone high or a lone low surrogate marks the line bad.
            if (c.isHighSurrogate() && k + 1 < line.size() && line.at(k + 1).isLowSurrogate())
                ++k;
            else if (c.isSurrogate())
                return i;
        }
    }
    return -1;
}

LanguageFileContent readLanguageFile(const QString& path)
{
    LanguageFileContent out;
    QFileInfo info(path);
    // Missing is kept apart from Unreadable so the caller can drop the setting without a notice.
    if (!info.exists()) {
        out.status = LanguageFileContent::Status::Missing;
        return out;
    }
    const std::unique_ptr<QFile> file = openRegularFile(path);
    if (!file) {
        out.status = LanguageFileContent::Status::Unreadable;
        return out;
    }
    QFile& f = *file;
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (f.size() > kMaxLanguageFileBytes) {
        out.status = LanguageFileContent::Status::TooLarge;
        return out;
    }
    // Read one byte past the cap so that a file growing behind our back is still caught.
    const QByteArray bytes = f.read(kMaxLanguageFileBytes + 1);
    if (f.error() != QFileDevice::NoError) {
        out.status = LanguageFileContent::Status::Unreadable;
        return out;
    }
    if (bytes.size() > kMaxLanguageFileBytes) {
        out.status = LanguageFileContent::Status::TooLarge;
        return out;
    }
    if (bytes.size() % 2 != 0) {
        out.status = LanguageFileContent::Status::OddSize;
        return out;
    }
    out.lines = decodeLanguageText(bytes);
    out.badLine = firstBadLanguageLine(out.lines);
    // The lines are kept for BadLine too, because the caller still needs them.
    out.status = out.badLine < 0 ? LanguageFileContent::Status::Ok : LanguageFileContent::Status::BadLine;
    return out;
}

std::optional<int> readYazik(const QString& path)
{
    const std::unique_ptr<QFile> f = openRegularFile(path);
    if (!f)
        return std::nullopt;
    const QByteArray head = f->read(4);
    quint32 v = 0;
    // A shorter file leaves the high bytes zero: a single byte 03 gives 3, and an empty file gives
    // 0.
    for (qsizetype i = 0; i < head.size(); ++i)
        v |= quint32(quint8(head[i])) << (8 * i);
    // The signed cast turns a set top bit into a negative value, which is then refused.
    const qint32 value = qint32(v);
    if (value < 0 || value > 15)
        return std::nullopt;
    return value;
}

std::optional<QString> chooseLanguageFile(UiPort& ui, const TextSource& texts, const QString& current,
                                          const QString& ProgramDir)
{
    const bool hasFolder = current.contains(QLatin1Char('/')) || current.contains(QLatin1Char('\\'));
    const QFileInfo currentInfo(QDir::fromNativeSeparators(current));
    const QString startDir = hasFolder ? currentInfo.path() : ProgramDir;
    const std::optional<QString> chosen =
        ui.chooseOpenFile(texts.UiText(lines::OpenLanguageFile), QStringLiteral("Language|*.lng|All files|*.*"),
                          startDir, currentInfo.fileName());
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    // A chosen file that openRegularFile refuses is treated like a cancel.
    if (!openRegularFile(*chosen))
        return std::nullopt;
    const QFileInfo picked(*chosen);
    // Cleaned absolute folders are compared. A file in ProgramDir returns its bare name, which
    // loadLanguageFile later joins with ProgramDir again.
    if (QDir::cleanPath(picked.absolutePath()) == QDir::cleanPath(QDir(ProgramDir).absolutePath()))
        return picked.fileName();
    return *chosen;
}

} // namespace pavrel
