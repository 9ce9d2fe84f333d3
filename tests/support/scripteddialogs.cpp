/*
 * Answers the file and font dialogs from two queues that the chaining setters fill beforehand,
 * taking the front answer each time. It records the filter or preset font that each dialog was
 * given. An empty queue throws UnscriptedPrompt, so a dialog with no answer fails at once. A
 * queued nullopt stands for Cancel and makes the dialog return false. The destructor lists
 * whatever is still queued and passes that list to ReportUnusedScript.
 */
#include "support/scripteddialogs.h"

#include "support/scriptedprompts.h"
#include "support/testscope.h"

ScriptedDialogs::~ScriptedDialogs()
{
    if (AllAnswered())
        return;
    QStringList left;
    for (const std::optional<QString>& save : saves_)
        left << (save ? QStringLiteral("the file \"%1\" for a save dialog").arg(*save)
                      : QStringLiteral("Cancel for a save dialog"));
    for (const std::optional<QFont>& font : fonts_)
        left << (font ? QStringLiteral("the font %1 for a font dialog").arg(font->family())
                      : QStringLiteral("Cancel for a font dialog"));
    ReportUnusedScript(QStringLiteral("scripted dialog choices were never asked for: ") +
                       left.join(QStringLiteral(", ")) +
                       QStringLiteral(". The dialog they were queued for did not come up."));
}

ScriptedDialogs& ScriptedDialogs::SaveAs(const QString& fileName)
{
    saves_.emplace_back(fileName);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::CancelSave()
{
    saves_.emplace_back(std::nullopt);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::PickFont(const QFont& font)
{
    fonts_.emplace_back(font);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::CancelFont()
{
    fonts_.emplace_back(std::nullopt);
    return *this;
}

bool ScriptedDialogs::SaveFileName(QWidget*, const QString& filter, QString& fileName)
{
    // The filter is recorded before the queue is checked, so it is kept even when the call throws.
    filters_ << filter;
    if (saves_.empty())
        throw UnscriptedPrompt("save dialog with no answer queued");
    const std::optional<QString> answer = saves_.front();
    saves_.pop_front();
    // A queued Cancel leaves fileName as it came in and answers false.
    if (!answer)
        return false;
    fileName = *answer;
    return true;
}

bool ScriptedDialogs::ChooseFont(QWidget*, QFont& font)
{
    // As with the filter, the preset is kept before a missing answer throws.
    presets_.push_back(font);
    if (fonts_.empty())
        throw UnscriptedPrompt("font dialog with no answer queued");
    const std::optional<QFont> answer = fonts_.front();
    fonts_.pop_front();
    if (!answer)
        return false;
    font = *answer;
    return true;
}
