// A store file is written only once it is known sound: the check of the
// whole file that an opening begins, and what is refused while it finds
// damage.

#include "damagedstore.h"
#include "platform/tables.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{

// A store file of a few thousand points with lookup indexes, in the
// write-ahead-log mode the programs keep their stores in (or not, for the
// tests of a file that must first be put in it).
class CheckedStoreTest : public ::testing::Test
{
  protected:
    QString File() const { return QDir(dir_.path()).filePath(tables::DataFileName); }

    void MakeStore(bool logMode = true) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().toUtf8().constData(), &db), SQLITE_OK);
        const QString script =
            QStringLiteral(
                "%1 CREATE TABLE point (Dgnum INTEGER NOT NULL, Pointnum INTEGER NOT NULL, "
                "Lenx REAL, Leny REAL, PRIMARY KEY (Dgnum, Pointnum));"
                "CREATE INDEX pointlen ON point (Dgnum, Lenx, Leny);"
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
                "INSERT INTO point SELECT 1, i, i * 0.25, i * 0.5 FROM n;")
                .arg(logMode ? "PRAGMA journal_mode=WAL;" : "");
        ASSERT_EQ(sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }

    // A page of the lookup index: no read of the point table by its key
    // meets it.
    void DamageIndex() const
    {
        DamageStorePage(File(), "SELECT pageno FROM dbstat WHERE name = 'pointlen' "
                                "AND pagetype = 'leaf' ORDER BY pageno DESC LIMIT 1");
    }

    // A committed change that only the write-ahead log holds, as a crash
    // leaves it.
    void LeaveLogOfACrash() const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(File().toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE point SET Lenx = -1 WHERE Pointnum = 7", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        ASSERT_GT(QFileInfo(File() + "-wal").size(), 0);
    }

    void Configure(tables::Database& db) const
    {
        db.Params = QStringList{"PATH=" + dir_.path()};
        db.CheckWholeFile = true;
    }

    // The files beside the store, its own name included.
    QStringList FilesThere() const { return QDir(dir_.path()).entryList(QDir::Files); }

    // The fault a call ends with; its code is 0 when it ended well.
    template <typename F> tables::EngineError FaultOf(F call)
    {
        try {
            call();
        } catch (const tables::EngineError& e) {
            return e;
        }
        return tables::EngineError("", 0);
    }

    QTemporaryDir dir_;
};

TEST_F(CheckedStoreTest, ASoundStoreOpenedReadAndClosedIsNotWritten)
{
    MakeStore();
    const QByteArray before = FileBytes(File());
    {
        tables::Database db;
        Configure(db);
        db.Open();
        tables::Statement st(db, "SELECT count(*) FROM point");
        ASSERT_TRUE(st.Step());
        EXPECT_EQ(st.ColumnInt(0), 3000);
        db.RequireSoundFile();
    }
    EXPECT_TRUE(FileBytes(File()) == before);
    EXPECT_EQ(FilesThere(), QStringList{tables::DataFileName});
}

TEST_F(CheckedStoreTest, DamageThatNoReadMeets_RefusesEveryCommitAndLeavesTheFileAsItWas)
{
    MakeStore();
    DamageIndex();
    const QByteArray before = FileBytes(File());
    {
        tables::Database db;
        Configure(db);
        db.Open();
        // Reads that pass the damaged page by go on.
        tables::Statement read(db, "SELECT Lenx FROM point WHERE Dgnum = 1 AND Pointnum = 7");
        ASSERT_TRUE(read.Step());
        EXPECT_EQ(read.ColumnDouble(0), 1.75);
        read.Reset();
        // Every change is refused, however often it is tried.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const tables::EngineError fault = FaultOf([&] {
                tables::Transaction t(db);
                db.Execute("UPDATE point SET Lenx = 9 WHERE Pointnum = 7");
                t.Commit();
            });
            EXPECT_EQ(fault.Code(), SQLITE_CORRUPT);
            EXPECT_TRUE(QString::fromUtf8(fault.what())
                            .startsWith("database disk image is malformed: a check of the whole "
                                        "file found: "))
                << fault.what();
        }
        EXPECT_EQ(FaultOf([&] { db.RequireSoundFile(); }).Code(), SQLITE_CORRUPT);
        // Nothing of them is seen, and the connection still reads.
        ASSERT_TRUE(read.Step());
        EXPECT_EQ(read.ColumnDouble(0), 1.75);
    }
    EXPECT_TRUE(FileBytes(File()) == before);
    EXPECT_EQ(FilesThere(), QStringList{tables::DataFileName});
}

TEST_F(CheckedStoreTest, AWriteTheOpeningMustMakeWaitsForTheCheck)
{
    // A damaged store that is not in write-ahead-log mode yet.
    MakeStore(false);
    DamageIndex();
    QByteArray before = FileBytes(File());
    {
        tables::Database db;
        Configure(db);
        EXPECT_EQ(FaultOf([&] { db.Open(); }).Code(), SQLITE_CORRUPT);
        EXPECT_FALSE(db.Connected());
    }
    EXPECT_TRUE(FileBytes(File()) == before);
    EXPECT_EQ(FilesThere(), QStringList{tables::DataFileName});

    // A damaged store beside the log a crash left: the log is not applied,
    // and stays as it was for whatever recovery is tried.
    ASSERT_TRUE(QFile::remove(File()));
    MakeStore();
    DamageIndex();
    LeaveLogOfACrash();
    before = FileBytes(File());
    const QByteArray log = FileBytes(File() + "-wal");
    {
        tables::Database db;
        Configure(db);
        EXPECT_EQ(FaultOf([&] { db.Open(); }).Code(), SQLITE_CORRUPT);
    }
    EXPECT_TRUE(FileBytes(File()) == before);
    EXPECT_TRUE(FileBytes(File() + "-wal") == log);

    // The same log beside a sound store is folded in as the store opens.
    for (const QString& name : FilesThere())
        ASSERT_TRUE(QFile::remove(QDir(dir_.path()).filePath(name)));
    MakeStore();
    LeaveLogOfACrash();
    tables::Database db;
    Configure(db);
    db.Open();
    EXPECT_EQ(QFileInfo(File() + "-wal").size(), 0);
    db.Close();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(raw, "SELECT Lenx FROM point WHERE Pointnum = 7", -1, &st, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_double(st, 0), -1.0);
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

} // namespace
