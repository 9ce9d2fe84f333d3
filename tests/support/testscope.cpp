/*
 * Holds one parent object for the running test, made lazily, and one installed report handler.
 * Ending the scope deletes the parent and all its children, and the next TestScope call makes a
 * fresh parent.
 */
#include "support/testscope.h"

#include <QObject>
#include <memory>
#include <utility>

namespace
{

std::unique_ptr<QObject> scope;
std::function<void(const QString&)> unusedScriptReport;

} // namespace

QObject& TestScope()
{
    if (!scope)
        scope = std::make_unique<QObject>();
    return *scope;
}

int EndTestScope()
{
    if (!scope)
        return 0;
    const int pending = int(scope->children().size());
    scope.reset();
    return pending;
}

void OnUnusedScript(std::function<void(const QString&)> report)
{
    unusedScriptReport = std::move(report);
}

void ReportUnusedScript(const QString& text)
{
    if (unusedScriptReport)
        unusedScriptReport(text);
}
