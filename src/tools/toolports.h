#pragma once
// What the document commands share: the ports of a command-line document (messages go to stderr,
// no control shows a text) and the reading of a program folder's data files.

#include "commands.h"
#include "common/uiport.h"
#include "lang/controltexts.h"

#include <memory>

class QGuiApplication;

namespace pavrel {
class AppData;
}

namespace pavrel::tools {

// Messages of the language module go to stderr; nothing here asks the user anything.
class ConsolePort final : public UiPort
{
public:
    explicit ConsolePort(Context& ctx) : m_ctx(ctx) {}
    void beep(Cue) override {}
    Answer messageBox(const QString&, const QString& text, MsgButtons, int) override
    {
        m_ctx.err << m_ctx.commandName << ": " << text.trimmed() << Qt::endl;
        return Answer::Ok;
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> chooseOpenFile(const QString&, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }

private:
    Context& m_ctx;
};

class NoControls final : public ControlTextSink
{
public:
    void setText(const ControlRef&, const QString&) override {}
    void setStandardTexts(StandardTexts) override {}
    void setReportDesignerLanguage(const QString&) override {}
};

// What a command reads from a program folder besides Posl.kdt.
enum class FolderReads {
    Catalogue,   // Posl.kdt only
    Requisition, // and mt.kdt
    History,     // and mtistr.kdt
};

// Whether a missing mt.kdt or mtistr.kdt stops the command or reads as an empty one.
enum class WhenMissing {
    Fail,
    ReadEmpty,
};

// Reads the folder of `data` as the program does at start: settings, lists and catalogue of
// Posl.kdt, then mt.kdt or mtistr.kdt as `reads` says. When a file cannot be used, prints why
// and returns ExitNoInput (missing, unreadable) or ExitDamaged (damaged, another version).
int loadFolder(Context& ctx, AppData& data, FolderReads reads, WhenMissing missing);

// Fonts and page layout need the GUI library, never a display: a GUI application on the
// offscreen platform unless one runs already (then null).
std::unique_ptr<QGuiApplication> guiForDocuments();

} // namespace pavrel::tools
