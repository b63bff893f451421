#pragma once
// The ports a command-line document needs: messages go to stderr, no control shows a text.

#include "commands.h"
#include "common/uiport.h"
#include "lang/controltexts.h"

namespace pavrel::tools {

// Messages of the language module go to stderr; nothing here asks the user anything.
class ConsolePort final : public UiPort
{
public:
    explicit ConsolePort(Context& ctx) : ctx_(ctx) {}
    void beep(Cue) override {}
    Answer messageBox(const QString&, const QString& text, MsgButtons, int) override
    {
        ctx_.err << ctx_.commandName << ": " << text.trimmed() << Qt::endl;
        return Answer::Ok;
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> chooseOpenFile(const QString&, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }

private:
    Context& ctx_;
};

class NoControls final : public ControlTextSink
{
public:
    void setText(const ControlRef&, const QString&) override {}
    void setStandardTexts(StandardTexts) override {}
    void setReportDesignerLanguage(const QString&) override {}
};

} // namespace pavrel::tools
