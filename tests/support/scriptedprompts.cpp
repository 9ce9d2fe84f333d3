/*
 * Answers questions and input boxes from two queues that the chaining setters fill beforehand, and
 * logs every box, input box and flash note in the order it comes. A question takes one letter from
 * its queue. An input box takes a line, or nullopt for Cancel. Info and error boxes need no
 * answer, so they are only logged. Unless AllowUnusedAnswers was called, the destructor reports
 * any answers left in either queue.
 */
#include "support/scriptedprompts.h"

#include "support/testscope.h"

ScriptedPrompts::~ScriptedPrompts()
{
    // Once AllowUnusedAnswers has been called, nothing is reported, whatever is left.
    if (AllAnswered() || unusedAllowed_)
        return;
    QStringList left;
    for (const QChar answer : questions_)
        left << QStringLiteral("the answer '%1' to a question").arg(answer);
    for (const std::optional<QString>& line : inputs_)
        left << (line ? QStringLiteral("the line \"%1\" for an input box").arg(*line)
                      : QStringLiteral("Cancel for an input box"));
    ReportUnusedScript(QStringLiteral("scripted answers were never asked for: ") +
                       left.join(QStringLiteral(", ")) +
                       QStringLiteral(". The box they were queued for did not come up; answers "
                                      "that only stand ready in case a box comes up by mistake "
                                      "are declared with AllowUnusedAnswers()."));
}

ScriptedPrompts& ScriptedPrompts::Answer(QChar answer)
{
    questions_.push_back(answer);
    return *this;
}

// Each character becomes its own answer: "YNC" queues 'Y', then 'N', then 'C'.
ScriptedPrompts& ScriptedPrompts::Answers(const QString& letters)
{
    for (QChar letter : letters)
        Answer(letter);
    return *this;
}

ScriptedPrompts& ScriptedPrompts::Type(const QString& line)
{
    inputs_.emplace_back(line);
    return *this;
}

ScriptedPrompts& ScriptedPrompts::CancelInput()
{
    inputs_.emplace_back(std::nullopt);
    return *this;
}

QStringList ScriptedPrompts::Texts() const
{
    QStringList texts;
    for (const Shown& shown : log_)
        texts << shown.text;
    return texts;
}

QStringList ScriptedPrompts::Texts(Kind kind) const
{
    QStringList texts;
    for (const Shown& shown : log_)
        if (shown.kind == kind)
            texts << shown.text;
    return texts;
}

QStringList ScriptedPrompts::Captions() const
{
    QStringList captions;
    for (const Shown& shown : log_)
        captions << shown.caption;
    return captions;
}

// unusedAllowed_ is kept, so a script that allowed unused answers still allows them after Clear.
void ScriptedPrompts::Clear()
{
    questions_.clear();
    inputs_.clear();
    log_.clear();
    flashes_.clear();
}

void ScriptedPrompts::Info(const QString& caption, const QString& text)
{
    log_.push_back({Kind::Info, caption, text, {}, {}, {}});
}

QChar ScriptedPrompts::YesNoCancel(const QString& caption, const QString& text)
{
    // The question is logged before the queue is checked, so Log() and Texts() show it even when
    // the call throws.
    log_.push_back({Kind::Question, caption, text, {}, {}, {}});
    if (questions_.empty())
        throw UnscriptedPrompt("no answer queued for the question: " + text.toStdString());
    const QChar answer = questions_.front();
    questions_.pop_front();
    return answer;
}

bool ScriptedPrompts::InputLine(const QString& prompt1, const QString& prompt2, QChar emphasis,
                                QString& text)
{
    // The input box has no caption, so prompt1 fills text. The incoming text is saved as the
    // initial value before an answer can overwrite it.
    log_.push_back({Kind::Input, {}, prompt1, prompt2, text, emphasis});
    if (inputs_.empty())
        throw UnscriptedPrompt("no answer queued for the input box: " + prompt1.toStdString());
    const std::optional<QString> answer = inputs_.front();
    inputs_.pop_front();
    // Cancel leaves text as it came in and returns false.
    if (!answer)
        return false;
    text = *answer;
    return true;
}

void ScriptedPrompts::ErrorBox(const QString& caption, const QString& text)
{
    log_.push_back({Kind::Error, caption, text, {}, {}, {}});
}

void ScriptedPrompts::NoteFlashed(const QString& text)
{
    flashes_ << text;
}
