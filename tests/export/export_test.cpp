/*
 * These tests copy the table store into a Firebird database file and read the result back for
 * comparison. SetUp creates an empty Firebird file in the folder Core() points at, FillStore puts
 * rows into every table, and Export runs a FirebirdExport while prompts_ answers its questions.
 * Read, Everything and Indexes attach through ibase, so they see only what the export committed.
 * The checks cover the questions asked, the settings file, busy count, open attachments, copied
 * values, index statistics, refusals raised before any question, and rollbacks. The last two tests
 * check the statement-text helpers without any store.
 */
#include "export/export.h"

#include "firebird/fbschema.h"
#include "firebirdenv.h"
#include "library/busy.h"
#include "library/textnum.h"
#include "platform/ibase.h"
#include "platform/ini.h"
#include "store/storefixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QVariant>
#include <random>
#include <vector>

namespace
{

using Row = std::vector<ibase::Value>;
using Rows = std::vector<Row>;
using ibase::Value;

// Day numbers as the store keeps date-times: days since 30 December 1899.
double Day(int y, int m, int d, int hh = 0, int mm = 0, double ss = 0)
{
    // For example, Day(2002, 9, 1, 12) is the day count from 1899-12-30 to 2002-09-01 plus 43200 /
    // 86400 = 0.5, and Day(1899, 12, 30) is 0.
    return double(QDate(1899, 12, 30).daysTo(QDate(y, m, d))) +
           (hh * 3600 + mm * 60 + ss) / 86400.0;
}

QString Padded(const QString& text, int width)
{
    // Firebird hands fixed-width text columns back padded with spaces, and leftJustified pads to
    // width without cutting longer text.
    return text.leftJustified(width);
}

class ExportTest : public StoreTest
{
  protected:
    // The assertion checks that Core()'s Firebird folder, plus the file name, is exactly the file
    // created here, so the exporter writes into this test's database. A fatal failure in SetUp
    // skips the test body.
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(dir_.path() + QStringLiteral("/Scalora2 data")));
        CreateFirebirdStore(FdbPath());
        ASSERT_EQ(Core().FirebirdFolder + QStringLiteral("scalora2data.fdb"), FdbPath());
    }

    QString FdbPath() const
    {
        return dir_.path() + QStringLiteral("/Scalora2 data/scalora2data.fdb");
    }

    // A row into the table store, its values bound rather than written in.
    void Put(const QString& table, const QString& columns, const std::vector<QVariant>& values)
    {
        QStringList marks;
        for (size_t i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        tables::Statement st(
            Core().Database1,
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, marks.join(',')));
        st.BindAll(values);
        st.Run();
    }

    void PutPoint(int dg, int n, double x, double y, QVariant rprts, QVariant createts,
                  int layer = 0)
    {
        // The pixel columns are derived from the point number, n * 10 and n * 20, so point 1 sits
        // at pixel (10, 20). The pixel lookup test below queries exactly that.
        Put(QStringLiteral("point"),
            QStringLiteral("Dgnum, Pointnum, Lenx, Leny, Pxlx, Pxly, Rprts, Layernum, CreateTS"),
            {dg, n, x, y, n * 10, n * 20, rprts, layer, createts});
    }

    void PutSeg(int dg, int n, int from, int to, int type, double mlenx, int layer, int dotted,
                bool xorflag, bool measured, bool faint, QVariant createts,
                QVariant fromOverride = QVariant())
    {
        // Apart from the arguments, every segment gets the same fixed lengths and pixels.
        // fromOverride, when valid, replaces FromPt so a test can store a value that is not an
        // int.
        Put(QStringLiteral("seg"),
            QStringLiteral("Dgnum, Segnum, FromPt, ToPt, SegType, Mlenx, Mleny, Mlenz, Layernum, "
                           "Lenx1, Leny1, Lenx2, Leny2, Pxlx1, Pxly1, Pxlx2, Pxly2, CreateTS, "
                           "Dotted, Xorflag, Measured, faint"),
            {dg,
             n,
             fromOverride.isValid() ? fromOverride : QVariant(from),
             to,
             type,
             mlenx,
             0.0,
             0.125,
             layer,
             0.1,
             0.2,
             1.0001,
             1.0004,
             1,
             2,
             3,
             4,
             createts,
             dotted,
             xorflag ? 1 : 0,
             measured ? 1 : 0,
             faint ? 1 : 0});
    }

    static QString LongNotes()
    {
        // Past the engine's limit for a text literal, with apostrophes and
        // letters of two bytes.
        QString notes;
        // Each appended line is 19 characters long, and 1053 lines give 20007 characters, the
        // first count to reach 20000.
        while (notes.size() < 20000)
            notes += QStringLiteral("O'Hara's Ærø plan;\n");
        return notes;
    }

    // Two diagrams with layers, profiles, points, lines, an arc and labels.
    void FillStore()
    {
        // In the table store the notes go in as a literal with their apostrophes doubled.
        Exec(QStringLiteral("UPDATE drawing SET notes = '%1' WHERE Dgnum = 1")
                 .arg(EscapeApostrophes(LongNotes())));
        Put(QStringLiteral("drawing"), QStringLiteral("Dgnum, Dgname, Units, RndgDP, notes"),
            {2, QStringLiteral("O'Hara's barn"), QStringLiteral("m"), 3,
             QStringLiteral("line 1\nit's Ærø")});
        AddLayer(0, QStringLiteral("Default layer"), VisibBold, 2);
        Put(QStringLiteral("layer"), QStringLiteral("Dgnum, Layernum, Name, Visib"),
            {1, 1, QStringLiteral("Kitchen's wall"), 1});
        Put(QStringLiteral("layer"), QStringLiteral("Dgnum, Layernum, Name, Visib"),
            {1, 2, QStringLiteral("Ærøskøbing ½"), 0});
        Put(QStringLiteral("pfl"), QStringLiteral("Dgnum, Pflnum, Name"),
            {1, 1, QStringLiteral("Plan")});
        Put(QStringLiteral("pfl"), QStringLiteral("Dgnum, Pflnum, Name"),
            {1, 2, QStringLiteral("Walls & 'doors'")});
        for (const auto& v :
             std::vector<std::vector<QVariant>>{{1, 1, 0, 2}, {1, 1, 1, 0}, {1, 2, 2, 1}})
            Put(QStringLiteral("pflays"), QStringLiteral("Dgnum, Pflnum, Layernum, Visib"), v);

        // Points 2 and 3 differ in the fourth decimal only.
        PutPoint(1, 1, 0.1 + 0.2, 1.2345678, Day(2002, 9, 1, 12), 0.0);
        // The time 12:30:05.6 is to arrive as 12:30:06.
        PutPoint(1, 2, 1.0001, 0.0004, Day(2002, 9, 1, 12), Day(2023, 3, 4, 12, 30, 5.6), 1);
        // The time 23:59:59.7 rounds up into 00:00:00 of the next day.
        PutPoint(1, 3, 1.0004, 0.0004, QVariant(), Day(2023, 3, 4, 23, 59, 59.7), 2);
        PutPoint(1, 4, -12.5, 1e-9, QVariant(), QVariant());
        PutPoint(2, 1, 100.0, 200.0, QVariant(), Day(1999, 12, 31));

        PutSeg(1, 1, 1, 2, SegLine, 1.0001, 0, 0, true, false, false, Day(2023, 3, 4, 12, 30, 5.6));
        PutSeg(1, 2, 1, 3, SegArc, 90, 1, 2, false, false, true, QVariant());
        // The only segment of diagram 2 also has createts 0.0, and it is measured and dotted 1.
        PutSeg(2, 1, 1, 1, SegLine, 0.3, 0, 1, false, true, false, 0.0);

        Put(QStringLiteral("text"), QStringLiteral("Dgnum, Pointnum, Layernum, Text"),
            {1, 1, 0, QStringLiteral("it's here")});
        Put(QStringLiteral("text"), QStringLiteral("Dgnum, Pointnum, Layernum, Text"),
            {1, 2, 1, QStringLiteral("Ærøskøbing – ½ mm")});
        Put(QStringLiteral("text"), QStringLiteral("Dgnum, Pointnum, Layernum, Text"),
            {1, 3, 2, QStringLiteral("'")});
        // Eighty letters of two bytes fill the column exactly.
        Put(QStringLiteral("text"), QStringLiteral("Dgnum, Pointnum, Layernum, Text"),
            {1, 4, 0, QString(80, QChar(0x00C6))});
    }

    // Every row of a Firebird table, the named columns in key order.
    Rows Read(const QString& table, const QString& columns, const QString& order)
    {
        ibase::Connection c = ibase::Connection::Attach(FdbPath());
        ibase::Transaction t(c);
        ibase::Statement q(
            t, QStringLiteral("select %1 from %2 order by %3").arg(columns, table, order));
        q.Execute();
        Rows rows;
        while (q.Fetch()) {
            Row row;
            for (int i = 0; i < q.ColumnCount(); ++i)
                row.push_back(q.Column(i));
            rows.push_back(row);
        }
        return rows;
    }

    // Everything in the Firebird database, for before-and-after comparisons.
    std::vector<Rows> Everything()
    {
        std::vector<Rows> all;
        // Each table is read whole, ordered by its first two columns, so a later snapshot can be
        // compared with an earlier one.
        for (const char* table : {"DRAWING", "LAYER", "PFL", "PFLAYS", "POINT", "SEG", "TEXT"})
            all.push_back(
                Read(QString::fromLatin1(table), QStringLiteral("*"), QStringLiteral("1, 2")));
        return all;
    }

    // The indexes of the database with their tables and columns, "counted"
    // after those whose statistics hold a count of their rows.
    QStringList Indexes(const QString& fdb = QString())
    {
        // Only user indexes are kept (system flag 0). The names are trimmed because the catalogue
        // pads them, and the segment names are joined by list(). A row reads, for example, "PXLXY
        // POINT DGNUM,PXLX,PXLY counted".
        ibase::Connection c = ibase::Connection::Attach(fdb.isEmpty() ? FdbPath() : fdb);
        ibase::Transaction t(c);
        ibase::Statement q(
            t, QStringLiteral("select trim(i.rdb$index_name), trim(i.rdb$relation_name), "
                              "list(trim(s.rdb$field_name)), max(i.rdb$statistics), "
                              "max(i.rdb$index_inactive) from rdb$indices i join "
                              "rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
                              "where coalesce(i.rdb$system_flag, 0) = 0 group by 1, 2 order by 1"));
        q.Execute();
        QStringList all;
        while (q.Fetch())
            all << QStringLiteral("%1 %2 %3%4%5")
                       .arg(q.Column(0).AsText(), q.Column(1).AsText(), q.Column(2).AsText(),
                            q.Column(3).AsDouble() > 0 ? QStringLiteral(" counted") : QString(),
                            q.Column(4).AsInt() == 1 ? QStringLiteral(" inactive") : QString());
        return all;
    }

    void RunOnFirebird(const QString& sql)
    {
        // The statement runs in a transaction of its own and is committed at once, acting as
        // another program would outside any export.
        ibase::Connection c = ibase::Connection::Attach(FdbPath());
        ibase::Transaction t(c);
        t.ExecuteImmediate(sql);
        t.Commit();
    }

    long long FbCount(const QString& table)
    {
        // Here the column text is count(*), so the first row's first value is the table's row
        // count.
        return Read(table, QStringLiteral("count(*)"), QStringLiteral("1")).at(0).at(0).AsInt64();
    }

    // Attachments to the database by users, this check's own included.
    long long Attachments()
    {
        // The where clause rides inside the table argument. The count includes Read's own
        // connection, so 1 means the export left no attachment open.
        return Read(QStringLiteral("mon$attachments where mon$system_flag = 0"),
                    QStringLiteral("count(*)"), QStringLiteral("1"))
            .at(0)
            .at(0)
            .AsInt64();
    }

    bool Export()
    {
        // A new exporter is built on every call, so no state carries over from one export to the
        // next.
        FirebirdExport exporter(Core());
        return exporter.ExportToFirebird();
    }

    // What an export stops with before it asks anything (a question would
    // find no answer queued); empty when it does not stop.
    QString RefusedExport()
    {
        prompts_.Clear();
        try {
            Export();
        } catch (const ExportError& e) {
            EXPECT_TRUE(prompts_.Texts().isEmpty()) << "asked before refusing";
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    int IniUpgrading() const
    {
        // -1 stands for a missing key, so the value read tells an unwritten file apart from 0 or
        // 1.
        return IniFile(dir_.path() + QStringLiteral("/scalora.ini"))
            .ReadInteger(QStringLiteral("main"), QStringLiteral("Upgrading"), -1);
    }

    QString SuccessText() const
    {
        // The note embeds "\r" before the quoted path.
        return QStringLiteral("Data copied OK to\r\"") + FdbPath() + QStringLiteral("\"");
    }
};

// An empty Firebird file means no table question is asked. After the export, UpgradeState and the
// settings file both hold 1, the busy count is back to 0, and only the check's own attachment
// remains.
TEST_F(ExportTest, Export_CopiesEveryTableColumnByColumn)
{
    FillStore();
    prompts_.Answer('Y');
    ASSERT_TRUE(Export());

    // Empty Firebird tables: only the opening question, then the two notes.
    EXPECT_EQ(prompts_.Texts(), QStringList({QStringLiteral("Export database to Firebird - OK ?"),
                                             SuccessText(), QStringLiteral("Now run Scalora2")}));
    EXPECT_EQ(Core().UpgradeState, 1);
    EXPECT_EQ(IniUpgrading(), 1);
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_EQ(Attachments(), 1);

    // Diagram 1's name "Shed" and units "mm" come from the store fixture. The long notes must
    // arrive whole, at more than 20000 characters.
    EXPECT_EQ(Read(QStringLiteral("DRAWING"), QStringLiteral("dgnum, dgname, units, rndgdp, notes"),
                   QStringLiteral("dgnum")),
              (Rows{{1, Padded(QStringLiteral("Shed"), 40), Padded(QStringLiteral("mm"), 20), 2,
                     LongNotes()},
                    {2, Padded(QStringLiteral("O'Hara's barn"), 40),
                     Padded(QStringLiteral("m"), 20), 3, QStringLiteral("line 1\nit's Ærø")}}));
    EXPECT_EQ(Read(QStringLiteral("LAYER"), QStringLiteral("dgnum, layernum, layername, visib"),
                   QStringLiteral("dgnum, layernum")),
              (Rows{{1, 0, Padded(QStringLiteral("Default layer"), 40), 2},
                    {1, 1, Padded(QStringLiteral("Kitchen's wall"), 40), 1},
                    {1, 2, Padded(QStringLiteral("Ærøskøbing ½"), 40), 0},
                    {2, 0, Padded(QStringLiteral("Default layer"), 40), 2}}));
    EXPECT_EQ(Read(QStringLiteral("PFL"), QStringLiteral("dgnum, pflnum, pflname"),
                   QStringLiteral("dgnum, pflnum")),
              (Rows{{1, 1, Padded(QStringLiteral("Plan"), 40)},
                    {1, 2, Padded(QStringLiteral("Walls & 'doors'"), 40)}}));
    EXPECT_EQ(Read(QStringLiteral("PFLAYS"), QStringLiteral("dgnum, pflnum, layernum, visib"),
                   QStringLiteral("dgnum, pflnum, layernum")),
              (Rows{{1, 1, 0, 2}, {1, 1, 1, 0}, {1, 2, 2, 1}}));

    // Reals arrive bit for bit; date-times rounded to the second, carrying
    // into the next minute; an empty or zero date-time is NULL.
    const ibase::Timestamp noon{2002, 9, 1, 12, 0, 0, 0};
    EXPECT_EQ(
        Read(QStringLiteral("POINT"),
             QStringLiteral("dgnum, pointnum, lenx, leny, pxlx, pxly, rprts, layernum, createts"),
             QStringLiteral("dgnum, pointnum")),
        (Rows{
            {1, 1, 0.1 + 0.2, 1.2345678, 10, 20, noon, 0, Value()},
            {1, 2, 1.0001, 0.0004, 20, 40, noon, 1, ibase::Timestamp{2023, 3, 4, 12, 30, 6, 0}},
            {1, 3, 1.0004, 0.0004, 30, 60, Value(), 2, ibase::Timestamp{2023, 3, 5, 0, 0, 0, 0}},
            {1, 4, -12.5, 1e-9, 40, 80, Value(), 0, Value()},
            {2, 1, 100.0, 200.0, 10, 20, Value(), 0, ibase::Timestamp{1999, 12, 31, 0, 0, 0, 0}}}));

    // Seglen, which PutSeg does not fill, arrives as 0. The three flag arguments arrive as 0 or 1,
    // and dotted is copied as given.
    EXPECT_EQ(
        Read(QStringLiteral("SEG"),
             QStringLiteral("dgnum, segnum, frompt, topt, segtype, seglen, mlenx, mleny, mlenz, "
                            "layernum, lenx1, leny1, lenx2, leny2, pxlx1, pxly1, pxlx2, pxly2, "
                            "createts, dotted, xorflag, measured, faint"),
             QStringLiteral("dgnum, segnum")),
        (Rows{{1,
               1,
               1,
               2,
               SegLine,
               0.0,
               1.0001,
               0.0,
               0.125,
               0,
               0.1,
               0.2,
               1.0001,
               1.0004,
               1,
               2,
               3,
               4,
               ibase::Timestamp{2023, 3, 4, 12, 30, 6, 0},
               0,
               1,
               0,
               0},
              {1,      2,      1, 3, SegArc, 0.0, 90.0,    0.0, 0.125, 1, 0.1, 0.2,
               1.0001, 1.0004, 1, 2, 3,      4,   Value(), 2,   0,     0, 1},
              {2,      1,      1, 1, SegLine, 0.0, 0.3,     0.0, 0.125, 0, 0.1, 0.2,
               1.0001, 1.0004, 1, 2, 3,       4,   Value(), 1,   0,     1, 0}}));

    EXPECT_EQ(Read(QStringLiteral("TEXT"), QStringLiteral("dgnum, pointnum, layernum, text"),
                   QStringLiteral("dgnum, pointnum")),
              (Rows{{1, 1, 0, QStringLiteral("it's here")},
                    {1, 2, 1, QStringLiteral("Ærøskøbing – ½ mm")},
                    {1, 3, 2, QStringLiteral("'")},
                    {1, 4, 0, QString(80, QChar(0x00C6))}}));
}

// What the settings file says while each note of the export is shown: a
// run killed at that moment leaves it so.
class IniAtEachNote : public ScriptedPrompts
{
  public:
    explicit IniAtEachNote(QString iniPath) : iniPath_(std::move(iniPath)) {}
    void Info(const QString& caption, const QString& text) override
    {
        upgrading.push_back(
            IniFile(iniPath_).ReadInteger(QStringLiteral("main"), QStringLiteral("Upgrading"), -1));
        ScriptedPrompts::Info(caption, text);
    }
    std::vector<int> upgrading;

  private:
    QString iniPath_;
};

TEST_F(ExportTest, Export_IsDoneInTheSettingsFileBeforeTheUserIsTold)
{
    FillStore();
    IniAtEachNote notes(dir_.path() + QStringLiteral("/scalora.ini"));
    // For the rest of the test the seam makes the export talk to notes instead of prompts_.
    ScopedPromptSeam seam(notes);
    notes.Answer('Y');
    ASSERT_TRUE(Export());
    EXPECT_EQ(notes.Texts(), QStringList({QStringLiteral("Export database to Firebird - OK ?"),
                                          SuccessText(), QStringLiteral("Now run Scalora2")}));
    // Both notes see 1, so the settings file is written before the first note appears.
    EXPECT_EQ(notes.upgrading, (std::vector<int>{1, 1}));
}

// A separately created file shows what a new database holds: 17 user indexes, none of them counted
// yet.
TEST_F(ExportTest, Export_EndsWithTheIndexesOfANewDatabaseAndTheirRowsCounted)
{
    const QString fresh = dir_.path() + QStringLiteral("/fresh.fdb");
    CreateFirebirdStore(fresh);
    const QStringList made = Indexes(fresh);
    ASSERT_EQ(made.size(), 17) << made.join('\n').toStdString();
    FillStore();
    prompts_.Answer('Y');
    ASSERT_TRUE(Export());

    // The same indexes on the same columns, each with the statistics of the
    // rows it holds, so that the second program's first lookups go by them.
    QStringList expected;
    for (const QString& index : made)
        expected << index + QStringLiteral(" counted");
    EXPECT_EQ(Indexes(), expected);

    // Exported again over the rows: the same again.
    prompts_.Clear();
    // Eight Ys cover the opening question plus one clearing question for each of the seven tables,
    // all of which now hold rows.
    prompts_.Answers(QStringLiteral("YYYYYYYY"));
    ASSERT_TRUE(Export());
    EXPECT_EQ(Indexes(), expected);
}

TEST_F(ExportTest, LookupIndexesLostByAnExportThatNeverEnded_AreMadeAgain)
{
    const QStringList made = Indexes();
    // An export cut off between dropping the lookup indexes and copying.
    RunOnFirebird(QStringLiteral("drop index pxlxy"));
    RunOnFirebird(QStringLiteral("drop index segends"));
    ASSERT_EQ(Indexes().size(), made.size() - 2);
    FillStore();
    prompts_.Answer('Y');
    ASSERT_TRUE(Export());
    EXPECT_EQ(Indexes().size(), made.size());
    // The remade PXLXY index is on the same columns and carries a row count.
    EXPECT_TRUE(Indexes().contains(QStringLiteral("PXLXY POINT DGNUM,PXLX,PXLY counted")))
        << Indexes().join('\n').toStdString();
}

TEST_F(ExportTest, AnotherProgramReadingTheTables_DoesNotStopTheExport)
{
    FillStore();
    prompts_.Answer('Y');
    ASSERT_TRUE(Export());
    const QStringList before = Indexes();
    // The second program's lookup by pixel, prepared and open in a
    // transaction of its own while the export runs.
    ibase::Connection other = ibase::Connection::Attach(FdbPath());
    ibase::Transaction reading(other);
    ibase::Statement lookup(reading, QStringLiteral("select pointnum from point where dgnum = ? "
                                                    "and pxlx = ? and pxly = ?"));
    ASSERT_TRUE(lookup.Plan().contains(QLatin1String("PXLXY"))) << lookup.Plan().toStdString();
    lookup.SetParam(0, 1);
    lookup.SetParam(1, 10);
    lookup.SetParam(2, 20);
    lookup.Execute();
    ASSERT_TRUE(lookup.Fetch());

    Exec(QStringLiteral("UPDATE point SET Lenx = 7.25 WHERE Dgnum = 1 AND Pointnum = 1"));
    prompts_.Clear();
    prompts_.Answers(QStringLiteral("YYYYYYYY"));
    ASSERT_TRUE(Export());
    reading.Commit();
    other.Detach();
    // The indexes are the same as before, and the changed length of point 1 did arrive.
    EXPECT_EQ(Indexes(), before);
    EXPECT_EQ(
        Read(QStringLiteral("POINT"), QStringLiteral("lenx"), QStringLiteral("dgnum, pointnum"))
            .at(0),
        (Row{7.25}));
}

// The second export asks to clear each filled table in the order listed, replacing its rows. The
// segment deleted from the store is gone from Firebird too, so SEG holds 2 of the earlier 3.
TEST_F(ExportTest, ExportAgain_AsksForEachFilledTableInOrderAndReplacesItsRows)
{
    FillStore();
    prompts_.Answer('Y');
    ASSERT_TRUE(Export());
    // Gone from the store before the second export: gone from Firebird too.
    Exec(QStringLiteral("DELETE FROM seg WHERE Dgnum = 2"));
    Exec(QStringLiteral("UPDATE point SET Lenx = 7.25 WHERE Dgnum = 1 AND Pointnum = 1"));
    prompts_.Clear();
    prompts_.Answers(QStringLiteral("YYYYYYYY"));
    ASSERT_TRUE(Export());

    QStringList expected{QStringLiteral("Export database to Firebird - OK ?")};
    for (const char* table : {"DRAWING", "LAYER", "PFL", "PFLAYS", "POINT", "SEG", "TEXT"})
        expected << QStringLiteral("Clear data from FB table %1 - OK ?").arg(QLatin1String(table));
    expected << SuccessText() << QStringLiteral("Now run Scalora2");
    EXPECT_EQ(prompts_.Texts(), expected);

    EXPECT_EQ(FbCount(QStringLiteral("DRAWING")), 2);
    EXPECT_EQ(FbCount(QStringLiteral("POINT")), 5);
    EXPECT_EQ(FbCount(QStringLiteral("SEG")), 2);
    EXPECT_EQ(FbCount(QStringLiteral("TEXT")), 4);
    EXPECT_EQ(
        Read(QStringLiteral("POINT"), QStringLiteral("lenx"), QStringLiteral("dgnum, pointnum"))
            .at(0),
        (Row{7.25}));
}

TEST_F(ExportTest, DeclinedQuestions_LeaveFirebirdAsItWas)
{
    FillStore();
    prompts_.Answer('Y');
    ASSERT_TRUE(Export());
    const std::vector<Rows> before = Everything();
    const QStringList indexes = Indexes();
    // UpgradeState is reset to 0 so that a failed export can be seen to leave it there.
    Core().UpgradeState = 0;
    Put(QStringLiteral("layer"), QStringLiteral("Dgnum, Layernum, Name, Visib"),
        {1, 3, QStringLiteral("New"), 2});

    // The opening question declined: nothing asked further.
    prompts_.Clear();
    prompts_.Answer('N');
    EXPECT_FALSE(Export());
    EXPECT_EQ(prompts_.Texts(),
              QStringList({QStringLiteral("Export database to Firebird - OK ?")}));

    // DRAWING cleared, LAYER declined: the clearing of DRAWING is undone
    // and the later tables are not even counted.
    prompts_.Clear();
    // Answering "YYN" clears DRAWING and declines LAYER. The clearing of DRAWING is rolled back,
    // and the layer added to the store since is not copied.
    prompts_.Answers(QStringLiteral("YYN"));
    EXPECT_FALSE(Export());
    EXPECT_EQ(prompts_.Texts(),
              QStringList({QStringLiteral("Export database to Firebird - OK ?"),
                           QStringLiteral("Clear data from FB table DRAWING - OK ?"),
                           QStringLiteral("Clear data from FB table LAYER - OK ?")}));
    // AllAnswered checks that each of the three scripted answers was taken.
    EXPECT_TRUE(prompts_.AllAnswered());
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(Indexes(), indexes);
    EXPECT_EQ(Core().UpgradeState, 0);
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_EQ(Attachments(), 1);
}

TEST_F(ExportTest, RowRefusedMidCopy_LeavesFirebirdAsItWasAndNamesTheRow)
{
    FillStore();
    prompts_.Answer('Y');
    ASSERT_TRUE(Export());
    const std::vector<Rows> before = Everything();
    const QStringList indexes = Indexes();
    Core().UpgradeState = 0;

    // Many rows go in before the refused one, half-way through the
    // segments: the database takes no segment 20 (a rule of its own that
    // nothing in the table store shows).
    for (int n = 3; n <= 40; ++n)
        PutSeg(1, n, 1, 2, SegLine, n, 0, 0, false, true, false, 0.0);
    RunOnFirebird(QStringLiteral("alter table SEG add constraint no20 check (segnum <> 20)"));
    prompts_.Clear();
    prompts_.Answers(QStringLiteral("YYYYYYYY"));
    try {
        Export();
        FAIL() << "the refused row went unreported";
    } catch (const ExportError& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("Cannot copy SEG row dgnum 1, segnum 20 to Firebird:\n")))
            << e.what();
        // The prefix is 52 characters long, so anything over 55 means some of the database's own
        // message follows it.
        EXPECT_GT(text.size(), 55) << "the database's own message is missing";
    }
    EXPECT_FALSE(prompts_.Texts().contains(SuccessText()));
    EXPECT_EQ(Everything(), before);
    // The lookup indexes, dropped for the copy, are made again.
    EXPECT_EQ(Indexes(), indexes);
    EXPECT_EQ(Core().UpgradeState, 0);
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_EQ(Attachments(), 1);
}

// Each value below is refused by RefusedExport before any question, with the table, the row's keys
// and the reason. The row is then deleted or mended, so the next check finds the next fault.
TEST_F(ExportTest, ValuesFirebirdCannotHold_AreReportedNotCut)
{
    FillStore();
    Put(QStringLiteral("layer"), QStringLiteral("Dgnum, Layernum, Name, Visib"),
        {2, 7, QString(41, QLatin1Char('w')), 2});
    EXPECT_EQ(RefusedExport(),
              QStringLiteral("Cannot copy LAYER row dgnum 2, layernum 7 to Firebird:\n"
                             "layername has 41 characters, the column holds 40"));
    Exec(QStringLiteral("DELETE FROM layer WHERE Dgnum = 2 AND Layernum = 7"));

    // A creation time past the year 9999.
    PutPoint(2, 9, 1, 1, QVariant(), 1.0e7);
    EXPECT_EQ(RefusedExport(),
              QStringLiteral("Cannot copy POINT row dgnum 2, pointnum 9 to Firebird:\n"
                             "createts holds 10000000, which is not a date between the years "
                             "1 and 9999"));
    Exec(QStringLiteral("DELETE FROM point WHERE Dgnum = 2 AND Pointnum = 9"));

    // Texts where lengths belong, as a script may write them into the
    // table store: refused, never copied as 0.
    Exec(QStringLiteral("UPDATE point SET Leny = '1,5' WHERE Dgnum = 1 AND Pointnum = 3"));
    EXPECT_EQ(RefusedExport(),
              QStringLiteral("Cannot copy POINT row dgnum 1, pointnum 3 to Firebird:\n"
                             "leny holds \"1,5\", which is not a number (Database "
                             "Healthcheck lists every such length)"));
    Exec(QStringLiteral("UPDATE point SET Leny = 0.0004 WHERE Dgnum = 1 AND Pointnum = 3"));
    Exec(QStringLiteral("UPDATE seg SET Mlenx = 'abc' WHERE Dgnum = 1 AND Segnum = 2"));
    EXPECT_TRUE(RefusedExport().startsWith(
        QStringLiteral("Cannot copy SEG row dgnum 1, segnum 2 to Firebird:\n"
                       "mlenx holds \"abc\", which is not a number")));
    Exec(QStringLiteral("UPDATE seg SET Mlenx = 90 WHERE Dgnum = 1 AND Segnum = 2"));

    // Whole numbers the Firebird columns cannot take, never copied as 0,
    // cut or wrapped round.
    const struct {
        const char* Bad;
        const char* Refusal;
        const char* Mend;
    } wholes[] = {
        {"UPDATE point SET Pxlx = 'n/a' WHERE Dgnum = 1 AND Pointnum = 2",
         "POINT row dgnum 1, pointnum 2 to Firebird:\npxlx holds \"n/a\", which is not a whole "
         "number",
         "UPDATE point SET Pxlx = 20 WHERE Dgnum = 1 AND Pointnum = 2"},
        {"UPDATE point SET Pxlx = 20.5 WHERE Dgnum = 1 AND Pointnum = 2",
         "POINT row dgnum 1, pointnum 2 to Firebird:\npxlx holds \"20.5\", which is not a whole "
         "number",
         "UPDATE point SET Pxlx = 20 WHERE Dgnum = 1 AND Pointnum = 2"},
        {"UPDATE seg SET ToPt = 5000000000 WHERE Dgnum = 2 AND Segnum = 1",
         "SEG row dgnum 2, segnum 1 to Firebird:\ntopt holds \"5000000000\", beyond the whole "
         "numbers the Firebird column holds (-2147483648 to 2147483647)",
         "UPDATE seg SET ToPt = 1 WHERE Dgnum = 2 AND Segnum = 1"},
    };
    // The three cases are a text, a fraction and a value beyond 32 bits, each in a column that
    // takes whole numbers.
    for (const auto& whole : wholes) {
        Exec(QString::fromLatin1(whole.Bad));
        EXPECT_EQ(RefusedExport(),
                  QStringLiteral("Cannot copy ") + QString::fromLatin1(whole.Refusal))
            << whole.Bad;
        Exec(QString::fromLatin1(whole.Mend));
    }
    // No export has succeeded yet in this test, so every Firebird table must still be empty.
    for (const char* table : {"DRAWING", "LAYER", "PFL", "PFLAYS", "POINT", "SEG", "TEXT"})
        EXPECT_EQ(FbCount(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(Attachments(), 1);

    // The largest and the smallest whole numbers it holds go through.
    Exec(QStringLiteral("UPDATE seg SET ToPt = 2147483647, FromPt = -2147483648 WHERE Dgnum = 2 "
                        "AND Segnum = 1"));
    prompts_.Answer('Y');
    ASSERT_TRUE(Export());
    // Ordering by dgnum descending puts segment 1 of diagram 2 first, holding both bounds of a
    // 32-bit integer.
    EXPECT_EQ(Read(QStringLiteral("SEG"), QStringLiteral("frompt, topt"),
                   QStringLiteral("dgnum desc, segnum"))
                  .at(0),
              (Row{-2147483648LL, 2147483647LL}));
}

TEST_F(ExportTest, RowsTheExportWouldRefuse_AreFoundBeforeAnythingIsAsked)
{
    // Every Firebird table holds rows, so that an export that got as far
    // as the questions would ask about each of them.
    FillStore();
    prompts_.Answer('Y');
    ASSERT_TRUE(Export());
    const std::vector<Rows> before = Everything();
    Core().UpgradeState = 0;

    // A length that is not a number in the last table but one, the last
    // row of the store's last label too long.
    Exec(QStringLiteral("UPDATE seg SET Mleny = 'twelve' WHERE Dgnum = 2 AND Segnum = 1"));
    // SEG comes before TEXT in export order, so the bad length is reported first. The too-long
    // label is found only once that length is mended.
    const QString refused = RefusedExport();
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Cannot copy SEG row dgnum 2, segnum 1 to "
                                                  "Firebird:\nmleny holds \"twelve\"")))
        << refused.toStdString();
    Exec(QStringLiteral("UPDATE seg SET Mleny = 0 WHERE Dgnum = 2 AND Segnum = 1"));
    Exec(QStringLiteral("UPDATE text SET Text = '%1' WHERE Dgnum = 1 AND Pointnum = 4")
             .arg(QString(81, QLatin1Char('x'))));
    EXPECT_EQ(RefusedExport(), QStringLiteral("Cannot copy TEXT row dgnum 1, pointnum 4 to "
                                              "Firebird:\ntext has 81 characters, the column "
                                              "holds 80"));

    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(Core().UpgradeState, 0);
    // The value stays as the first export left it, so the refused export did not write the
    // settings file.
    EXPECT_EQ(IniUpgrading(), 1) << "a refused export wrote the settings file";
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_EQ(Attachments(), 1);
}

// A row the copy of the whole store refuses, read as the copy reads it:
// every table in export order, every row in key order.
struct FirstRefusal {
    // Table holds the lowercase table name used in the DELETE below. Key1 and Key2 are the row's
    // values for its first two source columns.
    QString Text; // empty: none
    QString Table;
    QVariant Key1, Key2;
};

FirstRefusal FirstRowTheCopyRefuses(TFcore& core)
{
    for (const ExportTable& table : ExportTables()) {
        tables::TableScan rows(ExportSourceTable(core, table));
        for (rows.First(); !rows.Eof(); rows.Next()) {
            try {
                // ExportRowValues throws ExportError for a value the copy would refuse. The first
                // throw ends the walk with that row's text and keys.
                ExportRowValues(table, rows);
            } catch (const ExportError& e) {
                return {QString::fromUtf8(e.what()), QString::fromLatin1(table.Name).toLower(),
                        rows.FindField(QString::fromLatin1(table.Columns[0].Source))->Value,
                        rows.FindField(QString::fromLatin1(table.Columns[1].Source))->Value};
            }
        }
    }
    return {};
}

TEST_F(ExportTest, TheCheckBeforeAsking_RefusesTheRowTheCopyWouldRefuse)
{
    // Points and labels holding, at random, sound values and values a
    // script might have written: texts, fractions and numbers too large
    // for whole numbers, texts for lengths, date-times about the years 1
    // and 9999, labels about 80 characters long in letters of one, two and
    // four bytes.
    std::mt19937 random(20240613);
    const auto pick = [&random](const std::vector<QVariant>& values) {
        return values[std::uniform_int_distribution<size_t>(0, values.size() - 1)(random)];
    };
    // These are the day numbers of 0001-01-01 and 9999-12-31. The stamps around them, at ±0.4,
    // ±0.6 and ±1.0, land on both sides of the boundaries once rounding is applied.
    const double first = double(QDate(1899, 12, 30).daysTo(QDate(1, 1, 1)));
    const double last = double(QDate(1899, 12, 30).daysTo(QDate(9999, 12, 31)));
    const std::vector<QVariant> wholes = {7,
                                          -3,
                                          2147483647,
                                          -2147483647LL - 1,
                                          2147483648LL,
                                          -2147483649LL,
                                          12.5,
                                          -0.25,
                                          1e12,
                                          QStringLiteral("n/a"),
                                          QStringLiteral("12x"),
                                          QVariant(),
                                          QByteArray("\x01\x02")};
    const std::vector<QVariant> lengths = {
        1.25,       -7.0,           1e-9, QStringLiteral("1,5"), QStringLiteral("abc"),
        QVariant(), QByteArray("x")};
    const std::vector<QVariant> stamps = {0.0,         45000.25,
                                          first,       first - 0.4,
                                          first - 0.6, first - 1.0,
                                          last,        last + 0.4,
                                          last + 0.99, last + 1.0,
                                          1.0e7,       -1.0e7,
                                          QVariant(),  QStringLiteral("today")};
    const auto label = [&random](int length) {
        const QString letters[] = {QStringLiteral("a"), QString(QChar(0x00C6)),
                                   QString::fromUcs4(U"\U0001F600")};
        QString text;
        for (int i = 0; i < length; ++i)
            text += letters[std::uniform_int_distribution<int>(0, 2)(random)];
        return text;
    };
    // sound() returns true for 1 or 2 out of 0 to 2, so about two values in three are sound.
    const auto sound = [&random] { return std::uniform_int_distribution<int>(0, 2)(random) > 0; };
    // The loop makes 150 points, and every even-numbered point also gets a label 76 to 82 letters
    // long.
    for (int n = 1; n <= 150; ++n) {
        Put(QStringLiteral("point"),
            QStringLiteral("Dgnum, Pointnum, Lenx, Leny, Pxlx, Pxly, Rprts, Layernum, CreateTS"),
            {1, n, sound() ? QVariant(n * 0.5) : pick(lengths), 2.0,
             sound() ? QVariant(n) : pick(wholes), n, sound() ? QVariant() : pick(stamps), 0,
             sound() ? QVariant(45000.5) : pick(stamps)});
        if (n % 2 == 0) {
            const int length = std::uniform_int_distribution<int>(76, 82)(random);
            Put(QStringLiteral("text"), QStringLiteral("Dgnum, Pointnum, Layernum, Text"),
                {1, n, 0, sound() ? QVariant(label(length)) : pick(wholes)});
        }
    }

    int refusals = 0;
    // Each round asks the reference walk for the first refused row, checks that the export reports
    // exactly that text, then deletes the row by its keys. Points and labels share the Dgnum and
    // Pointnum keys, and the loop ends when the walk finds nothing.
    for (FirstRefusal expected = FirstRowTheCopyRefuses(Core()); !expected.Text.isEmpty();
         expected = FirstRowTheCopyRefuses(Core())) {
        ASSERT_EQ(RefusedExport().toStdString(), expected.Text.toStdString());
        tables::Statement drop(
            Core().Database1,
            QStringLiteral("DELETE FROM %1 WHERE Dgnum = ? AND Pointnum = ?").arg(expected.Table));
        drop.BindAll({expected.Key1, expected.Key2});
        drop.Run();
        ++refusals;
    }
    EXPECT_GT(refusals, 20);
    // What is left goes through whole.
    prompts_.Answer('Y');
    // Once every refused row is gone, the rest must copy in full, with both tables' counts equal
    // to the store's.
    ASSERT_TRUE(Export());
    EXPECT_EQ(FbCount(QStringLiteral("POINT")),
              Scalar(QStringLiteral("SELECT count(*) FROM point")));
    EXPECT_EQ(FbCount(QStringLiteral("TEXT")), Scalar(QStringLiteral("SELECT count(*) FROM text")));
}

TEST_F(ExportTest, MissingDatabase_ReportsTheEngineErrorAndChangesNothing)
{
    // With the file removed, the attach fails. The export reports the engine's message, does not
    // recreate the file and leaves UpgradeState at 0.
    ASSERT_TRUE(QFile::remove(FdbPath()));
    const QString refused = RefusedExport();
    EXPECT_TRUE(refused.startsWith(QStringLiteral("Cannot open the database \"") + FdbPath() +
                                   QStringLiteral("\": the database engine refused it.\n")))
        << refused.toStdString();
    EXPECT_TRUE(refused.endsWith(QStringLiteral("\nNothing was exported.")));
    EXPECT_EQ(Core().UpgradeState, 0);
    EXPECT_EQ(BusyCount(), 0);
    EXPECT_FALSE(QFile::exists(FdbPath()));
}

const ExportTable& TableNamed(const char* name)
{
    // An unknown name throws logic_error, which fails the test that asked for it.
    for (const ExportTable& t : ExportTables()) {
        if (QLatin1String(t.Name) == QLatin1String(name))
            return t;
    }
    throw std::logic_error(name);
}

TEST(ExportStatementText, RowsReadAsTheLiteralStatementsOfTheOldExport)
{
    // Apostrophes are doubled, an empty QString becomes '', and the spacing of the expected text
    // is matched character for character.
    EXPECT_EQ(InsertStatementText(TableNamed("DRAWING"),
                                  {3, QStringLiteral("O'Hara"), QStringLiteral("m"), 2, QString()}),
              QStringLiteral("insert into DRAWING ( dgnum , dgname , units , rndgdp , notes ) "
                             "values (3 , 'O''Hara' , 'm' , 2 , '' ) "));
    EXPECT_EQ(
        InsertStatementText(TableNamed("PFL"), {3, 1, QStringLiteral("'")}),
        QStringLiteral("insert into PFL ( dgnum, pflnum, pflname ) values ( 3 , 1 , '''' ) "));

    Row seg{3,
            1,
            1,
            2,
            2,
            0.0,
            12.5,
            0.0,
            0.0,
            4,
            0.0,
            -0.25,
            12.5,
            0.0,
            10,
            20,
            30,
            40,
            ibase::Timestamp{2002, 9, 1, 14, 30, 6, 0},
            0,
            1,
            0,
            0};
    const QString text = InsertStatementText(TableNamed("SEG"), seg);
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "insert into SEG ( dgnum, segnum, frompt, topt, segtype, seglen, mlenx, mleny, "
        "mlenz,layernum, lenx1, leny1, lenx2, leny2, pxlx1,pxly1, pxlx2,pxly2, "
        "createts, dotted, xorflag, measured, faint ) values (")))
        << text.toStdString();
    // Zeros are written as 0, reals as their shortest digits (12.5, -0.25), and the timestamp as a
    // quoted 'YYYY-MM-DD HH:MM:SS'.
    EXPECT_TRUE(text.endsWith(QStringLiteral(
        "values (3 , 1 , 1 , 2 , 2 , 0 , 12.5 , 0 , 0 , 4 ,0 , -0.25 , 12.5 , 0 , 10 , 20 , 30 , "
        "40 , '2002-09-01 14:30:06' , 0 , 1 , 0 , 0 ) ")))
        << text.toStdString();

    // The parameter form has one "?" per column, in the same column order as the literal form.
    EXPECT_EQ(InsertStatementWithParameters(TableNamed("TEXT")),
              QStringLiteral(
                  "insert into TEXT ( dgnum, pointnum, layernum, text ) values (? , ? , ? , ? ) "));
}

TEST(ExportStatementText, LiteralsKeepEveryDigitAndQuoteSafely)
{
    // Each literal must read back to exactly the same double, and none may contain a comma, as a
    // decimal comma from a locale would.
    for (double x :
         {12.5, -0.25, 0.1 + 0.2, 1.2345678, 0.0004, 1e-9, 1e300, -123456789.123456789}) {
        const QString literal = RealLiteral(x);
        EXPECT_EQ(literal.toDouble(), x) << literal.toStdString();
        EXPECT_FALSE(literal.contains(QLatin1Char(','))) << literal.toStdString();
    }
    EXPECT_EQ(RealLiteral(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(RealLiteral(0.0004), QStringLiteral("0.0004"));
    // A lone apostrophe is doubled and then quoted, which gives four apostrophes in all.
    EXPECT_EQ(StringLiteral(QStringLiteral("'")), QStringLiteral("''''"));
    EXPECT_EQ(StringLiteral(QString()), QStringLiteral("''"));
    EXPECT_EQ(StringLiteral(QStringLiteral("it's Ærø")), QStringLiteral("'it''s Ærø'"));
}

} // namespace
