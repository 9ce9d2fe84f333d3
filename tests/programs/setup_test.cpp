// The set-up tool, run from a folder of its own as users run it: it makes
// the stores that are missing and never deletes what a crash left beside a
// table store that has gone since. The crash is real: the program killed
// with SIGKILL, its connection never closed.

#include "filealone.h"
#include "firebirdenv.h"
#include "platform/tablelog.h"
#include "platform/tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{

class SetupTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(SETUP_BIN), dir_.filePath("scalora-setup")));
        data_ = dir_.filePath("Scalora data/");
    }

    QString Store() const { return data_ + tables::DataFileName; }
    QString Log() const { return Store() + "-wal"; }
    QStringList SetAside() const
    {
        return QDir(data_).entryList({"tables.sqlite-wal.set-aside-*"}, QDir::Files);
    }

    struct Run {
        int ExitCode = -1;
        QString Output;
    };

    Run RunSetup() const
    {
        QProcess p;
        p.start(dir_.filePath("scalora-setup"), {});
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(),
                QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
    }

    // A run of the program killed while the changes it made at its start
    // (the first start's upgrade of the store) were committed but, another
    // program's reading holding the log in place, not yet folded into the
    // file: they are in its log only.
    void CrashTheProgramWithChangesOnlyInTheLog()
    {
        ASSERT_EQ(RunSetup().ExitCode, 0);
        ASSERT_TRUE(QFile::copy(QStringLiteral(SCALORA_BIN), dir_.filePath("scalora")));
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(Store().toUtf8().constData(), &reader), SQLITE_OK);
        // The reader goes without folding the log itself.
        sqlite3_db_config(reader, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(
            sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM point", nullptr, nullptr, nullptr),
            SQLITE_OK);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(dir_.filePath("scalora"), {});
        ASSERT_TRUE(program.waitForStarted(60000));
        for (int i = 0; i < 6000 && !tables::ReadLog(Log()).Committed; ++i)
            ASSERT_FALSE(program.waitForFinished(10)) << "ended before it changed anything";
        ::kill(pid_t(program.processId()), SIGKILL);
        ASSERT_TRUE(program.waitForFinished(60000));
        sqlite3_close(reader);
        ASSERT_TRUE(tables::ReadLog(Log()).Committed);
    }

    static QByteArray Bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    QString data_;
};

TEST_F(SetupTest, MakesTheStoresThatAreMissingAndLeavesThoseThatExist)
{
    Run run = RunSetup();
    ASSERT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    EXPECT_TRUE(run.Output.contains("Created an empty table store: " + Store()))
        << run.Output.toStdString();
    EXPECT_EQ(ScalarOfFileAlone(Store(), "SELECT count(*) FROM sqlite_master WHERE type='table'"),
              7);
    const QString fdb = dir_.filePath("Scalora2 data/scalora2data.fdb");
    EXPECT_TRUE(QFileInfo(fdb).size() > 0);
    const QByteArray store = Bytes(Store());
    const QByteArray database = Bytes(fdb);
    run = RunSetup();
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(Bytes(Store()), store);
    EXPECT_EQ(Bytes(fdb), database);
}

TEST_F(SetupTest, TheLogOfACrashedRunBesideADeletedStoreIsSetAsideNotDeleted)
{
    CrashTheProgramWithChangesOnlyInTheLog();
    const QByteArray log = Bytes(Log());
    ASSERT_TRUE(QFile::remove(Store()));

    const Run run = RunSetup();
    ASSERT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    // The log is kept whole under its new name, and said so.
    ASSERT_EQ(SetAside().size(), 1);
    const QString aside = data_ + SetAside().front();
    EXPECT_TRUE(QFileInfo(aside).fileName().contains(
        QRegularExpression("^tables\\.sqlite-wal\\.set-aside-\\d{8}-\\d{6}$")))
        << aside.toStdString();
    EXPECT_EQ(Bytes(aside), log);
    EXPECT_TRUE(
        run.Output.contains("Set aside the log of a table store that is no longer there: " + aside))
        << run.Output.toStdString();
    // The new store is sound and has nothing of the crashed run's changes:
    // its tables are those of the oldest schema, not upgraded.
    tables::Database db;
    db.Params = QStringList{"PATH=" + data_};
    db.Open();
    tables::Statement check(db, "PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.ColumnText(0), "ok");
    tables::Statement notes(db, "SELECT count(*) FROM pragma_table_info('drawing') "
                                "WHERE lower(name) = 'notes'");
    ASSERT_TRUE(notes.Step());
    EXPECT_EQ(notes.ColumnInt64(0), 0);
}

TEST_F(SetupTest, AStoreDeletedWhileAProgramHasItOpenIsNotMadeAgainUnderIt)
{
    ASSERT_EQ(RunSetup().ExitCode, 0);
    // Another program with a change of its own in the log, still running.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Store().toUtf8().constData(), &other), SQLITE_OK);
    sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA wal_autocheckpoint=0; "
                           "INSERT INTO point (Dgnum, Pointnum) VALUES (1, 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(QFile::remove(Store()));
    const QByteArray log = Bytes(Log());
    ASSERT_FALSE(log.isEmpty());

    const Run run = RunSetup();
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Output.contains("The table store \"" + Store() +
                                    "\" is not there, but a program still has the log beside "
                                    "it open"))
        << run.Output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Store()));
    EXPECT_EQ(Bytes(Log()), log);
    EXPECT_TRUE(SetAside().isEmpty());
    sqlite3_close(other);
}

} // namespace
