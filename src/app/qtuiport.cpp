/*
 * Serves the program's interaction port with Qt. It provides message and input boxes sized to
 * their text, and file dialogs whose filters are converted from a bar-separated form. It also
 * opens files or links on the desktop. Every dialog is modal, opens over the widget last given to
 * setParentWidget, and gives an empty optional when the user cancels. Before opening a local file
 * it asks the desktop's type registry whether any program takes it, so a false result lets the
 * caller show the file itself.
 */
#include "app/qtuiport.h"

#include "app/welcomedialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>

namespace pavrel {

// The cue is ignored: every cue gives the same system beep.
void QtUiPort::beep(Cue)
{
    QApplication::beep();
}

namespace {

// Room for a message: most of the screen's width (but not a whole wide screen), never less
// than a small box.
int messageWidthLimit(const QWidget* parent)
{
    // Falls back to a 1024-pixel width when no screen is known. Example: a 1920-pixel screen gives
    // 1536, which is capped to 1000; a 400-pixel screen gives 320, which is raised to 360.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : 1024;
    return qMax(360, qMin(available * 4 / 5, 1000));
}

} // namespace

Answer QtUiPort::messageBox(const QString& caption, const QString& text, MsgButtons buttons, int picture)
{
    QDialog box(m_parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(caption);
    auto* icon = new QLabel(&box);
    icon->setObjectName(QStringLiteral("MessageIcon"));
    // Picture 2 is the question icon and 1 the information icon. Any other value leaves the icon
    // label empty, though it still takes its grid cell.
    if (picture == 1 || picture == 2) {
        const QStyle::StandardPixmap which =
            picture == 2 ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxInformation;
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        icon->setPixmap(box.style()->standardIcon(which, nullptr, &box).pixmap(size, size));
    }
    icon->setAlignment(Qt::AlignTop);

    // The padded text stays on one line while it fits; a longer one wraps at blanks only, in a
    // box at least as wide as its longest word, so no word is ever cut.
    auto* label = new QLabel(text, &box);
    label->setObjectName(QStringLiteral("MessageText"));
    label->setTextFormat(Qt::PlainText);
    const QFontMetrics fm(label->font());
    const int limit = messageWidthLimit(m_parent);
    // Two pixels of slack are added to every measured width. Example: with a 1000-pixel limit, a
    // 1400-pixel text wraps in a 1000-pixel box, unless one of its words is wider still.
    const int oneLine = fm.horizontalAdvance(text) + 2;
    if (oneLine <= limit) {
        label->setMinimumWidth(oneLine);
    } else {
        int widestWord = 0;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widestWord = qMax(widestWord, fm.horizontalAdvance(word) + 2);
        label->setWordWrap(true);
        label->setFixedWidth(qMax(limit, widestWord));
    }

    QDialogButtonBox::StandardButtons set = QDialogButtonBox::Ok;
    QDialogButtonBox::StandardButton first = QDialogButtonBox::Ok;
    // This is the answer given by Esc or the close button: Ok for a plain box, No for Yes/No, and
    // Cancel for Yes/No/Cancel.
    Answer onEscape = Answer::Ok;
    if (buttons == MsgButtons::YesNo) {
        set = QDialogButtonBox::Yes | QDialogButtonBox::No;
        first = QDialogButtonBox::Yes;
        onEscape = Answer::No;
    } else if (buttons == MsgButtons::YesNoCancel) {
        set = QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel;
        first = QDialogButtonBox::Yes;
        onEscape = Answer::Cancel;
    }
    auto* row = new QDialogButtonBox(set, Qt::Horizontal, &box);
    row->setObjectName(QStringLiteral("MessageButtons"));
    row->setCenterButtons(true);
    row->button(first)->setDefault(true);
    Answer answer = onEscape; // closing the box or Esc
    // The lambda captures answer, row and box by reference. That holds because exec below blocks
    // until the box is closed, all within this call.
    QObject::connect(row, &QDialogButtonBox::clicked, &box, [&](QAbstractButton* b) {
        switch (row->standardButton(b)) {
        case QDialogButtonBox::Yes:
            answer = Answer::Yes;
            break;
        case QDialogButtonBox::No:
            answer = Answer::No;
            break;
        case QDialogButtonBox::Cancel:
            answer = Answer::Cancel;
            break;
        default:
            answer = Answer::Ok;
            break;
        }
        box.accept();
    });

    auto* layout = new QGridLayout(&box);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(16);
    layout->addWidget(icon, 0, 0);
    layout->addWidget(label, 0, 1);
    layout->addWidget(row, 1, 0, 1, 2);
    // The dialog takes the size of its contents, so the label widths set above decide how wide the
    // box is.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    box.exec();
    return answer;
}

std::optional<QString> QtUiPort::inputText(const QString& caption, const QString& prompt, const QString& initial)
{
    QInputDialog box(m_parent);
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(initial);
    // Room for a real composition line or a quantity with its caption, not just a few letters.
    const QFontMetrics fm(box.font());
    // Example: an average character of 7 pixels gives 448, and a caption 200 pixels wide gives
    // 280. The larger value, 448, is used unless the message limit is smaller.
    const int wide =
        qMin(messageWidthLimit(m_parent), qMax(fm.averageCharWidth() * 64, fm.horizontalAdvance(caption) + 80));
    // When no line edit is found, the field keeps its default width.
    if (auto* field = box.findChild<QLineEdit*>())
        field->setMinimumWidth(wide);
    // A rejected dialog gives no value, while an accepted empty field gives an empty string.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

QString QtUiPort::toQtFilter(const QString& filter)
{
    // Example: "Texts|*.txt;*.doc|All|*.*" becomes "Texts (*.txt *.doc);;All (*.*)". A trailing
    // name without patterns is dropped, and an empty filter gives an empty string.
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
    // The proposed name is joined to the start directory to form the dialog's start path. An empty
    // result means the user cancelled.
    const QString start = proposedName.isEmpty() ? startDir : QDir(startDir).filePath(proposedName);
    const QString file = QFileDialog::getOpenFileName(m_parent, title, start, toQtFilter(filter));
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

std::optional<QString> QtUiPort::chooseSaveFile(const QString& title, const QString& filter, const QString& startDir,
                                                const QString& proposedName)
{
    // Uses the same start path and cancel rule as chooseOpenFile.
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
    // The check passes, and the opener decides, in two cases: when xdg-mime is missing, and when
    // it gives no answer within three seconds. In the second case the process is killed and reaped
    // first.
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true; // no registry to ask: let the opener decide
    // The type comes from the file's extension only, so the file's contents are not read.
    const QString type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name();
    QProcess p;
    p.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(1000);
        return true;
    }
    // A handler exists only when the query succeeds and prints a non-empty default application.
    return p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace

bool QtUiPort::openExternal(const QString& target)
{
    // Targets that contain "://" or start with "mailto:" are URLs and skip the registry check.
    // Anything else is a local path, made absolute against the current working directory.
    const bool isUrl = target.contains(QStringLiteral("://")) || target.startsWith(QLatin1String("mailto:"));
    if (!isUrl && !desktopHasHandler(target))
        return false;
    const QUrl url = isUrl ? QUrl(target) : QUrl::fromLocalFile(QDir::current().absoluteFilePath(target));
    return QDesktopServices::openUrl(url);
}

std::optional<FirstStartForm> QtUiPort::askFirstStart(const FirstStartForm& form)
{
    WelcomeDialog dialog(form, m_parent);
    // A rejected welcome dialog gives no form.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.answer();
}

} // namespace pavrel
