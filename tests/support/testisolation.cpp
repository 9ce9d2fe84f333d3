/*
 * Works as a googletest listener. At the first test's start it snapshots the state that the whole
 * process shares. At each test's end it tears down what that test left pending, then restores the
 * snapshot. Teardown runs in a fixed order: the test scope is ended, a stray quit is drained,
 * leftover windows are hidden, and busy sections and cursors are ended. Calendar defaults, dialog
 * places and fault words are not snapshotted; they are only reset.
 */
#include "support/testisolation.h"

#include "library/application.h"
#include "library/calendar.h"
#include "library/qorvlib.h"
#include "support/testscope.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QWidget>
#include <cstdlib>

extern char** environ;

namespace
{

std::map<QByteArray, QByteArray> Environment()
{
    std::map<QByteArray, QByteArray> variables;
    // environ ends with a null pointer. Entries with no '=', or with '=' first, are skipped. For
    // example, "A=b=c" gives the name A and the value b=c.
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        const qsizetype equals = text.indexOf('=');
        if (equals > 0)
            variables[text.left(equals)] = text.mid(equals + 1);
    }
    return variables;
}

void PutBackEnvironment(const std::map<QByteArray, QByteArray>& wanted)
{
    // Variables missing from the snapshot are removed first, then missing or changed ones are set
    // again. The isSet test catches an unset variable whose snapshot value is empty, which qgetenv
    // alone would miss.
    for (const auto& [name, value] : Environment()) {
        if (!wanted.contains(name))
            unsetenv(name.constData());
    }
    for (const auto& [name, value] : wanted) {
        if (qgetenv(name.constData()) != value || !qEnvironmentVariableIsSet(name.constData()))
            setenv(name.constData(), value.constData(), 1);
    }
}

// A quit that reached no loop (the last window closed as a loop ended, say)
// would end the next test's first dialog at once: the posted one is dropped,
// and one already taken is used up by a loop run for it.
void DropPendingQuit()
{
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
    QEventLoop probe;
    QMetaObject::invokeMethod(
        &probe, [&probe] { probe.exit(0); }, Qt::QueuedConnection);
    // The probe exits with 0 by itself. A return of -1 means the thread was already told to quit,
    // so the application loop is run once, with a queued exit, to use that quit up.
    if (probe.exec() != -1)
        return;
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    QCoreApplication::exec();
}

// Windows that outlive their test (the library's own flash note and input
// box, made on first use) go down with it.
void HideWindowsLeftUp()
{
    HideFlash();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->windowFlags().testFlag(Qt::Desktop))
            window->hide();
    }
}

void EndBusySections()
{
    if (BusyCount() > 0 || ScreenCursor() != Qt::ArrowCursor)
        EndAllBusy();
    // Override cursors stack, so every one pushed is popped.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void ReportUnusedScriptAsFailure(const QString& text)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // A test that failed already may well have left its script half used.
    if (!test || ::testing::Test::HasFailure())
        return;
    ADD_FAILURE() << test->test_suite_name() << "." << test->name() << ": " << text.toStdString();
}

} // namespace

TestIsolation::Shared TestIsolation::Take()
{
    Shared shared;
    shared.Environment = Environment();
    shared.WorkingFolder = QDir::currentPath();
    shared.ApplicationFont = QApplication::font();
    shared.QuitOnLastWindowClosed = QApplication::quitOnLastWindowClosed();
    shared.ApplicationName = QCoreApplication::applicationName();
    shared.Mouse = QCursor::pos();
    shared.FlashIntervalMs = FlashIntervalMs();
    shared.MsgCaption = MsgCaption();
    shared.PadChar = PadChar();
    shared.SavedColour = SavedColour();
    shared.ProgramFolderPath = ProgramFolderPath();
    return shared;
}

void TestIsolation::PutBack(const Shared& shared)
{
    PutBackEnvironment(shared.Environment);
    if (QDir::currentPath() != shared.WorkingFolder)
        QDir::setCurrent(shared.WorkingFolder);
    if (QApplication::font() != shared.ApplicationFont)
        QApplication::setFont(shared.ApplicationFont);
    QApplication::setQuitOnLastWindowClosed(shared.QuitOnLastWindowClosed);
    QCoreApplication::setApplicationName(shared.ApplicationName);
    if (QCursor::pos() != shared.Mouse)
        QCursor::setPos(shared.Mouse);
    SetFlashIntervalMs(shared.FlashIntervalMs);
    SetMsgCaption(shared.MsgCaption);
    SetPadChar(shared.PadChar);
    SetSavedColour(shared.SavedColour);
    SetProgramFolderPath(shared.ProgramFolderPath);
    InitCalendarDefaults();
    ResetDialogPlaces();
    UseFaultWords({});
}

void TestIsolation::OnTestStart(const ::testing::TestInfo&)
{
    // Only the first test's start takes the snapshot, so every test ends restored to the state
    // from before the first test.
    if (first_)
        return;
    first_ = Take();
    OnUnusedScript(ReportUnusedScriptAsFailure);
}

void TestIsolation::OnTestEnd(const ::testing::TestInfo&)
{
    if (!first_ || !qApp)
        return;
    // The scope is deleted first because DropPendingQuit runs event loops, and without this an
    // armed timer from the test could fire inside them.
    EndTestScope();
    DropPendingQuit();
    HideWindowsLeftUp();
    EndBusySections();
    PutBack(*first_);
}
