#include "app/qtuiport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace pavrel {

void QtUiPort::beep(Cue)
{
    QApplication::beep();
}

Answer QtUiPort::messageBox(const QString& caption, const QString& text, MsgButtons buttons, int picture)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(picture == 2 ? QMessageBox::Question : picture == 1 ? QMessageBox::Information : QMessageBox::NoIcon);
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        box.exec();
        return Answer::Ok;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
    return Answer::Cancel;
}

std::optional<QString> QtUiPort::inputText(const QString& caption, const QString& prompt, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtUiPort::toQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts.at(i), patterns);
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<QString> QtUiPort::chooseOpenFile(const QString& title, const QString& filter, const QString& startDir,
                                                const QString& proposedName)
{
    const QString start = proposedName.isEmpty() ? startDir : QDir(startDir).filePath(proposedName);
    const QString file = QFileDialog::getOpenFileName(m_parent, title, start, toQtFilter(filter));
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> QtUiPort::chooseSaveFile(const QString& title, const QString& filter, const QString& startDir,
                                                const QString& proposedName)
{
    const QString start = proposedName.isEmpty() ? startDir : QDir(startDir).filePath(proposedName);
    const QString file = QFileDialog::getSaveFileName(m_parent, title, start, toQtFilter(filter));
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

namespace {

// The desktop opener starts even when no program takes the file type; ask the desktop's
// type registry first so that the caller can fall back to its own window.
bool desktopHasHandler(const QString& file)
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true; // no registry to ask: let the opener decide
    const QString type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name();
    QProcess p;
    p.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return true;
    }
    return p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool QtUiPort::openExternal(const QString& target)
{
    const bool isUrl = target.contains(QStringLiteral("://")) || target.startsWith(QLatin1String("mailto:"));
    if (!isUrl && !desktopHasHandler(target))
        return false;
    const QUrl url = isUrl ? QUrl(target) : QUrl::fromLocalFile(QDir::current().absoluteFilePath(target));
    return QDesktopServices::openUrl(url);
}

} // namespace pavrel
