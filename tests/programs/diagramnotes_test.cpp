// A diagram's notes through the whole program: written in one run, shown by
// themselves at the start of the next; being typed when the program is told
// to end (logout, shutdown), kept as the notepad keeps its text.

#include "dialogs/notes.h"
#include "firebird/fbschema.h"
#include "firebirdenv.h"
#include "firebirdfile.h"
#include "platform/tables.h"
#include "platform/termination.h"
#include "programs/fbedition.h"
#include "programs/tableedition.h"
#include "sheet/sheet.h"
#include "sheet/startup.h"
#include "store/store.h"
#include "support/scriptedprompts.h"
#include "tablestore/tableschema.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

// Runs the action on the notes window each time it comes up modally.
class NotesWatch
{
  public:
    NotesWatch(TFnotes& notes, std::function<void(TFnotes&)> action)
    {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this, &notes, action] {
            if (QApplication::activeModalWidget() != &notes || notes.property("seen").toBool())
                return;
            notes.setProperty("seen", true);
            ++shown;
            action(notes);
        });
        poll_.start();
    }
    int shown = 0;

  private:
    QTimer poll_;
};

TEST(DiagramNotesRun, NotesWrittenInOneRunAreShownAtTheStartOfTheNext)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Scalora data")));
    CreateTableStore(dir.filePath("Scalora data"), OldestTableStoreVersion);
    ScriptedPrompts prompts;
    ScopedPromptSeam seam(prompts);
    const Edition edition = TableEdition();
    {
        ProgramWindows w(edition, dir.path());
        TFSheet& sheet = *w.forms.FSheet;
        sheet.show();
        sheet.Timer1Timer(); // no diagram yet: nothing to show
        prompts.Type("Site C").Type("m").Type("1");
        sheet.New1->trigger();
        NotesWatch watch(*w.forms.Fnotes, [&prompts](TFnotes& notes) {
            notes.Memo1->setPlainText(QStringLiteral("Survey on 'Monday'"));
            notes.resize(600, 300);
            prompts.Answer('Y');
            notes.close();
        });
        sheet.Notes1->trigger();
        EXPECT_EQ(watch.shown, 1);
        sheet.close();
    }
    {
        ProgramWindows w(edition, dir.path());
        TFSheet& sheet = *w.forms.FSheet;
        EXPECT_EQ(w.forms.Fnotes->size(), QSize(600, 300));
        sheet.show();
        QString seen;
        NotesWatch watch(*w.forms.Fnotes, [&seen](TFnotes& notes) {
            seen = notes.Memo1->toPlainText();
            notes.close();
        });
        sheet.Timer1Timer();
        EXPECT_EQ(watch.shown, 1);
        EXPECT_EQ(seen, QStringLiteral("Survey on 'Monday'"));
        sheet.close();
    }
}

// The run a termination signal ends, while a test runs one.
ProgramRun* runToEnd = nullptr;

// The termination signals reach the run as they reach the program's own,
// while the test lasts; the usual end by a signal comes back after it.
class TerminationSignals
{
  public:
    explicit TerminationSignals(ProgramRun& run)
    {
        runToEnd = &run;
        InstallTerminationHandler([] {
            if (runToEnd)
                runToEnd->Terminate();
        });
    }
    ~TerminationSignals()
    {
        runToEnd = nullptr;
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGINT, SIG_DFL);
    }
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;
};

class NotesAtTermination : public ::testing::TestWithParam<bool>
{
  protected:
    bool Scalora2() const { return GetParam(); }

    void SetUp() override
    {
        if (Scalora2()) {
            ASSERT_TRUE(QDir().mkpath(dir_.filePath("Scalora2 data")));
            CreateFirebirdStore(FdbPath());
        } else {
            ASSERT_TRUE(QDir().mkpath(dir_.filePath("Scalora data")));
            CreateTableStore(dir_.filePath("Scalora data"), CurrentTableStoreVersion);
        }
        // A diagram with notes, which the next start shows by itself.
        ProgramWindows w(edition_, dir_.path());
        w.forms.FSheet->show();
        prompts_.Type("Site D").Type("m").Type("2");
        w.forms.FSheet->New1->trigger();
        ASSERT_TRUE(w.forms.Fcore->SaveDiagramNotes(w.forms.Fcore->CurrentDiagram,
                                                    QStringLiteral("Survey")));
        w.forms.FSheet->close();
    }

    QString FdbPath() const { return dir_.filePath("Scalora2 data/scalora2data.fdb"); }

    // The notes in the store file, as another program reads them.
    QString StoredNotes() const
    {
        if (Scalora2())
            return ValueInDatabaseFile(FdbPath(), "select notes from drawing where dgnum = 1");
        tables::Database db;
        db.Params = QStringList{"PATH=" + dir_.filePath("Scalora data")};
        db.Open();
        tables::Statement st(db, QStringLiteral("SELECT notes FROM drawing WHERE Dgnum = 1"));
        return st.Step() ? st.Column(0).toString() : QString();
    }

    QTemporaryDir dir_;
    ScriptedPrompts prompts_;
    ScopedPromptSeam seam_{prompts_};
    const Edition edition_ = Scalora2() ? FirebirdEdition() : TableEdition();
};

TEST_P(NotesAtTermination, NotesBeingTypedAreStoredWithoutAQuestion)
{
    ProgramRun run;
    const TerminationSignals termination(run);
    bool typed = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* notes = qobject_cast<TFnotes*>(QApplication::activeModalWidget());
        if (!notes || !notes->isVisible() || typed)
            return;
        typed = true;
        // The caret stands at the end of the notes shown.
        QTest::keyClicks(notes->Memo1, QStringLiteral(" of the yard, 12 June"));
        ::kill(::getpid(), SIGTERM);
    });
    poll.start();
    EXPECT_EQ(run.Exec(edition_, dir_.path()), 0);
    EXPECT_TRUE(typed);
    // Nobody is asked: a session that ends waits for no answer.
    EXPECT_TRUE(prompts_.Texts(ScriptedPrompts::Kind::Question).isEmpty());
    EXPECT_EQ(StoredNotes().toStdString(), "Survey of the yard, 12 June");
}

INSTANTIATE_TEST_SUITE_P(Programs, NotesAtTermination, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Scalora2" : "Scalora";
                         });

} // namespace
