// The second program on its Firebird database, holding the generated site
// as the first program exported it, at 1k, 10k and 100k segments, on a
// site whose rows lie in number order (as the export writes them) and on
// one whose rows were written again shuffled against it, as in a database
// that grew over years of edits (benchfirebird.h). Every
// figure of the program is printed beside its lower bound: the same
// storage work in bare Firebird calls (and bare QPainter drawing), measured
// in the same run on a copy of the program's database made as its opening
// refresh left it, through a connection of its own, so that neither side
// clears old row versions the other left.
//
// - a plain Redraw, beside the refresh's least: the diagram's points and
//   its visible segments and labels read (scans joined in memory), the
//   lines drawn with QPainter on an image of the sheet's size, the drawn
//   points stamped by one statement, committed, and, where that stamped as
//   many rows as the program clears after (ManyRowsWritten), the read that
//   clears the stamps' old versions, committed with the pages it cleared;
// - the Redraws after the paths that leave old versions of rows behind:
//   after Zoom x 2 and Zoom x 1, and after a profile switch, each beside the
//   same least and over the plain Redraw;
// - a zoom step (its refresh with it), beside the least of that work:
//   the pixels of every point and every segment's box that the new scale
//   changes, worked out from their lengths as the fit works them out and
//   written by two set-based statements, then the refresh's least and the
//   read that clears what they left; measured two ways, with the indexes
//   on pixels kept up to date row by row (in the refresh's transaction)
//   and with them set inactive before and made again after, each way's
//   figure printed and the lesser taken for the bound;
// - 20 consecutive Redraws, zooms and profile switches: each kind's slowest
//   over its median;
// - the first program's refresh of the same diagram, for comparison,
//   beside the table store's least of a refresh (bench/benchbounds.h);
// - storing one measured segment, its command committed, beside the new
//   point's row and the segment's row, as the program writes them,
//   inserted and committed;
// - the second program's first start after the export, a fresh process up
//   to the diagram drawn (its sheet differs from the first program's, so
//   it fits every cached pixel and box to its own scale), and a later start,
//   each beside a fresh process that starts the toolkit, shows a window and
//   does the start's storage work at least on a fresh connection: for the
//   first start the pixels and boxes the program's fit changes, written as
//   a zoom step's are at the scale the program took (both ways, the lesser
//   taken), then the refresh's least.
//
// Prints "<figure> <value> <unit>".

#include "benchbounds.h"
#include "benchfigures.h"
#include "benchfirebird.h"
#include "benchstore.h"

#include "dialogs/forms.h"
#include "export/export.h"
#include "firebird/corefb.h"
#include "firebird/fbschema.h"
#include "firebird/fbtimestamp.h"
#include "library/application.h"
#include "library/calendar.h"
#include "library/qorvlib.h"
#include "programs/fbedition.h"
#include "sheet/sheet.h"
#include "sheet/startup.h"
#include "sheet/zoom.h"
#include "store/coords.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int RefreshRuns = 9;
// The paths through zooms and profile switches take several refreshes a run.
constexpr int PathRuns = 5;
// A zoom step on a small site takes a fraction of a second: more runs
// steady its median.
constexpr int SmallSiteZoomRuns = 11;
constexpr int SeriesSteps = 20;
constexpr int Inserts = 41;
constexpr int StartRuns = 5;

// The profiles the bench switches between: the site's layers as they are,
// and the same with the fences and the survey hidden, which moves the
// drawing's extents and so its scale.
constexpr int ProfileAsIs = 1;
constexpr int ProfileFewer = 2;

// Handles events until the store's opening refresh has fitted the diagram:
// the second program's sheet makes it once its maximised window is on the
// screen. Gives up after ten minutes.
void AwaitOpeningRefresh(const Store& store)
{
    QElapsedTimer waited;
    waited.start();
    while (store.Scale <= 0 && waited.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
}

// The main window of a program on its store, its sheet 1,000 x 800. The
// first showing refreshes, its fit writing whatever pixels the sheet's size
// asks for; the measured refreshes find them as they were. Each command
// is the user's, as its menu runs it; each must redraw, or the bench fails.
class SheetOn
{
  public:
    SheetOn(Store& store, const Edition& edition) : store_(store)
    {
        forms_.Program = &edition;
        forms_.Fcore = &store;
        sheet_ = std::make_unique<TFSheet>(forms_);
        forms_.FSheet = sheet_.get();
        QScrollArea* box = sheet_->ScrollBox1;
        box->setFixedSize(1000 + 2 * box->frameWidth(), 800 + 2 * box->frameWidth());
        sheet_->show();
        AwaitOpeningRefresh(store);
        sheet_->Sheet.HideCursors();
    }

    // A refresh without the cursors, as the program's own refreshes run.
    void Refresh()
    {
        Redrawn([&] { sheet_->Redraw.RefreshSheet(); });
    }
    void Redraw()
    {
        Redrawn([&] { sheet_->Redraw.RedrawCommand(); });
    }
    void Zoom(ZoomCommand command)
    {
        Redrawn([&] { sheet_->ZoomMenuCommand(command); });
    }
    // A profile chosen in the Profiles window, and the refresh after it.
    void SwitchProfile(int profile)
    {
        Redrawn([&] {
            store_.ApplyProfile(profile);
            store_.CurrentProfile = profile;
            sheet_->Redraw.RefreshKeepingCursors();
        });
    }

  private:
    void Redrawn(const std::function<void()>& command)
    {
        const TDateTime before = store_.RedrawStamp;
        command();
        if (!(store_.RedrawStamp > before))
            BenchFail("a command that redraws did not");
        sheet_->Sheet.HideCursors();
    }

    Store& store_;
    Forms forms_;
    std::unique_ptr<TFSheet> sheet_;
};

// A measured segment from a stored point of the site to a new point, as
// the measured-segment dialog hands it to the store: the from-point by its
// lengths, the to-point new, each run's a little further down.
TSegRec MeasuredSegment(const TPointRec& from, int i)
{
    TSegRec s;
    InitSegment(s);
    s.SegType = SegLine;
    s.FromPoint = from;
    s.FromPoint.Pointnum = -1;
    s.ToPoint.Lenx = from.Lenx + 1.37;
    s.ToPoint.Leny = from.Leny + 0.91 + i * 0.001;
    s.Mlenx = 1.37;
    s.Mleny = 0.91 + i * 0.001;
    s.Measured = true;
    return s;
}

// The measured segment stored as the dialog stores it: both ends looked
// up by their lengths, the reuse check, the row, the commit.
void StoreMeasured(Store& store, const TPointRec& from, int i)
{
    TSegRec s = MeasuredSegment(from, i);
    store.AddSegment(s);
    if (s.Segnum < 0)
        BenchFail("a measured segment was not stored");
}

// The least of storing a measured segment: the new point's row and the
// segment's row, with the values the program writes for them, inserted
// and committed through a connection's transaction. The numbers follow
// the highest the database holds.
class FbInsertBound
{
  public:
    explicit FbInsertBound(ibase::Transaction& transaction)
        : transaction_(transaction),
          point_(transaction, QStringLiteral("insert into point (dgnum, pointnum, lenx, leny, "
                                             "pxlx, pxly, rprts, layernum, createts) values (?, "
                                             "?, ?, ?, ?, ?, ?, ?, ?)")),
          seg_(transaction,
               QStringLiteral("insert into seg (dgnum, segnum, frompt, topt, segtype, seglen, "
                              "mlenx, mleny, mlenz, layernum, lenx1, leny1, lenx2, leny2, pxlx1, "
                              "pxly1, pxlx2, pxly2, createts, dotted, xorflag, measured, faint) "
                              "values (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?)")),
          pointnum_(Highest(QStringLiteral("select max(pointnum) from point where dgnum = ?"))),
          segnum_(Highest(QStringLiteral("select max(segnum) from seg where dgnum = ?")))
    {
        // The copy is the program's file as it was: each commit waits for
        // its pages on the disk as the program's does.
        ibase::Statement forced(transaction,
                                QStringLiteral("select mon$forced_writes from mon$database"));
        forced.Execute();
        if (!forced.Fetch() || forced.Column(0).AsInt64() != 1)
            BenchFail("the bound's database is not written with forced writes");
    }

    // s as MeasuredSegment gives it, from a stored point; the to-point's
    // pixels at the store's scale.
    void Run(TSegRec s, const TPointRec& from, const Store& store)
    {
        s.FromPoint = from;
        TPointRec& to = s.ToPoint;
        to.Pointnum = ++pointnum_;
        to.Pxlx = store.LenToPixelX(to.Lenx);
        to.Pxly = store.LenToPixelY(to.Leny);
        to.CreateTS = NowDateTime();
        Insert(point_, {benchsite::SiteDiagram, to.Pointnum, to.Lenx, to.Leny, to.Pxlx, to.Pxly,
                        TimestampParam(to.Rprts), to.Layernum, TimestampParam(to.CreateTS)});
        s.Segnum = ++segnum_;
        s.CreateTS = NowDateTime();
        ComputeSegmentExtents(s);
        Insert(seg_, {benchsite::SiteDiagram,
                      s.Segnum,
                      from.Pointnum,
                      to.Pointnum,
                      s.SegType,
                      s.Mlenx,
                      s.Mleny,
                      s.Mlenz,
                      s.Layernum,
                      s.Lenx1,
                      s.Leny1,
                      s.Lenx2,
                      s.Leny2,
                      s.Pxlx1,
                      s.Pxly1,
                      s.Pxlx2,
                      s.Pxly2,
                      TimestampParam(s.CreateTS),
                      int(s.Dotted),
                      int(s.Xorflag),
                      int(s.Measured),
                      int(s.Faint)});
        transaction_.Commit();
    }

  private:
    static void Insert(ibase::Statement& insert, std::initializer_list<ibase::Value> values)
    {
        int i = 0;
        for (const ibase::Value& value : values)
            insert.SetParam(i++, value);
        insert.Execute();
    }

    int Highest(const QString& sql)
    {
        ibase::Statement highest(transaction_, sql);
        highest.SetParam(0, benchsite::SiteDiagram);
        highest.Execute();
        highest.Fetch();
        return int(highest.Column(0).AsInt64());
    }

    ibase::Transaction& transaction_;
    ibase::Statement point_;
    ibase::Statement seg_;
    int pointnum_;
    int segnum_;
};

// The scale and margins a start's child tells it fitted ("drawn" and these
// five numbers, as StartProgram prints them): what the bound of the first
// start writes the pixels for.
SheetScale FitOfArguments(char** argv)
{
    SheetScale fit;
    fit.Scale = std::atof(argv[0]);
    fit.MinX = std::atof(argv[1]);
    fit.MinY = std::atof(argv[2]);
    fit.MarginLeft = std::atoi(argv[3]);
    fit.MarginTop = std::atoi(argv[4]);
    return fit;
}

// A fresh process of the second program on the folder, up to its diagram
// drawn; prints "drawn" and the fit it took.
int StartProgram(int argc, char** argv, const QString& folder)
{
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Scalora2"));
    InitLibrary();
    ScriptedPrompts prompts;
    ScopedPromptSeam seam(prompts);
    ProgramWindows windows(FirebirdEdition(), folder);
    windows.forms.FSheet->show();
    // A box would tell of a refresh that failed part-way.
    const Store& store = *windows.forms.Fcore;
    AwaitOpeningRefresh(store);
    if (store.CurrentDiagram == benchsite::SiteDiagram && store.Scale > 0 &&
        store.VisibleSegments.RecordCount() > 0 && prompts.Texts().isEmpty())
        std::printf("drawn %.17g %.17g %.17g %d %d\n", double(store.Scale), double(store.MinLenX),
                    double(store.MinLenY), store.MarginLeft, store.MarginTop);
    else
        std::printf("not drawn: %s\n", qPrintable(prompts.Texts().join(QLatin1Char('|'))));
    std::fflush(stdout);
    return 0;
}

// The least of a start: the toolkit, a window, a refresh's least on a fresh
// connection. The first start after an export also writes the pixels and
// boxes its fit changes (fit given): its least writes them by two
// set-based statements before the refresh's least, with the indexes on
// pixels kept or rebuilt.
int StartBound(int argc, char** argv, const QString& folder, const std::optional<SheetScale>& fit,
               PixelIndexes indexes = PixelIndexes::Kept)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1200, 900);
    window.show();
    QCoreApplication::processEvents();
    {
        Attached db(folder + QStringLiteral("/Scalora2 data/scalora2data.fdb"));
        int64_t written = 0;
        if (fit)
            written = FbPixelRewrite(db.Transaction).Run(*fit, indexes);
        {
            FbRefreshBound bound(db.Transaction, QSize(1000, 800));
            bound.Run(SecondsOfDateTime(47000.5), written);
        }
        db.Connection.Detach();
        // The rows the bound rewrote, for a look.
        std::printf("drawn %lld\n", static_cast<long long>(written));
    }
    std::fflush(stdout);
    return 0;
}

// Runs a child of this program up to its first line, which must begin with
// "drawn"; the time and the line.
std::pair<double, QByteArray> RunChild(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double ms = Ms([&] {
        child.start(QCoreApplication::applicationFilePath(), arguments);
        while (!child.canReadLine() && child.waitForReadyRead(600000)) {
        }
    });
    const QByteArray line = child.readLine().trimmed();
    child.waitForFinished(60000);
    if (!line.startsWith("drawn"))
        BenchFail(std::string("the child did not draw: ") + line.toStdString());
    return {ms, line};
}

void CopyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        BenchFail("cannot copy " + from.toStdString());
}

// Adds the two profiles to the first program's store, so that the export
// takes them along.
void AddProfiles(sqlite3* db)
{
    for (const int profile : {ProfileAsIs, ProfileFewer}) {
        RawExec(db, QStringLiteral("INSERT INTO pfl (Dgnum, Pflnum, Name) VALUES (%1, %2, 'P%2')")
                        .arg(benchsite::SiteDiagram)
                        .arg(profile)
                        .toUtf8()
                        .constData());
        for (int l = 0; l < benchsite::LayerCount; ++l) {
            const bool hidden = profile == ProfileFewer && (l == 3 || l == 4);
            RawExec(db, QStringLiteral("INSERT INTO pflays (Dgnum, Pflnum, Layernum, Visib) "
                                       "VALUES (%1, %2, %3, %4)")
                            .arg(benchsite::SiteDiagram)
                            .arg(profile)
                            .arg(l)
                            .arg(hidden ? 0 : benchsite::LayerVisib[l])
                            .toUtf8()
                            .constData());
        }
    }
}

// The median of a kind's times and its slowest over it.
double SlowestOverMedian(const std::vector<double>& times)
{
    const double median = Median(times);
    return median > 0 ? *std::max_element(times.begin(), times.end()) / median : 0;
}

class Scalora2Bench
{
  public:
    Scalora2Bench(int segments, benchsite::SiteOrder order, ScriptedPrompts& prompts)
        : site_(segments, order)
    {
        CreateFirebirdStore(site_.Folder() + FdbName);
        AddProfiles(site_.Handle());
        // The first program's refresh of the site beside its least on the
        // table store's own connection, then its export. The bound's
        // stamps are no date-times: a last refresh stamps the drawn points
        // again as the program does, for the export to take.
        {
            const Edition first;
            SheetOn sheet(*site_.Core, first);
            RefreshBound bound(site_.Handle());
            tableRefresh_ = MeasureSideBySide(
                RefreshRuns, [&](int) { sheet.Refresh(); }, [&](int) { bound.Run(); });
            sheet.Refresh();
            if (bound.Stamped() != int(site_.Core->VisiblePoints.RecordCount()))
                BenchFail("the first program's refresh bound stamped " +
                          std::to_string(bound.Stamped()) + " points, its refresh " +
                          std::to_string(site_.Core->VisiblePoints.RecordCount()));
        }
        prompts.Answer('Y');
        const double exported = Ms([&] {
            if (!ExportWholeStore(*site_.Core))
                BenchFail("the export did not run");
        });
        // One export, timed once: named apart from bench-export's figure.
        Figure(Sized("scalora2-site-export"), exported, "ms");
        // The export writes each table in the order of its numbers; a
        // database that grew over years of edits holds them shuffled.
        if (order == benchsite::SiteOrder::Shuffled)
            ShuffleStoredRows(site_.Folder() + FdbName, unsigned(segments));
        // The folder as the export left it, for the second program's starts.
        QDir().mkpath(started_.path() + QStringLiteral("/Scalora2 data"));
        CopyFile(site_.Folder() + FdbName, exported_.path() + QStringLiteral("/fdb"));
        CopyFile(site_.Folder() + IniName, exported_.path() + QStringLiteral("/ini"));
        // The program's opening refresh fits the site to the bench's sheet;
        // the bounds work on a copy of the database as that left it.
        {
            TFcoreFb opening(site_.Folder());
            opening.FormCreate();
            {
                SheetOn sheet(opening, second_);
            }
            opening.CloseStore();
        }
        CopyFile(site_.Folder() + FdbName, bounds_.path() + QStringLiteral("/bound.fdb"));
        core_ = std::make_unique<TFcoreFb>(site_.Folder());
        core_->FormCreate();
        if (core_->CurrentDiagram != benchsite::SiteDiagram)
            BenchFail("the exported diagram does not open");
    }

    void Run(SizedFigures& figures)
    {
        SheetOn sheet(*core_, second_);
        if (core_->VisibleSegments.RecordCount() < site_.Size.Segments / 2 ||
            core_->VisiblePoints.RecordCount() == 0 || core_->Scale <= 0)
            BenchFail("the refresh did not draw the site");
        Attached boundDb(bounds_.path() + QStringLiteral("/bound.fdb"));
        long long second = SecondsOfDateTime(core_->RedrawStamp) + 100000000;
        const QSize size(core_->SheetWidth, core_->SheetHeight);
        FbRefreshBound bound(boundDb.Transaction, size);
        const auto runBound = [&](int) { bound.Run(++second); };
        // A first run of each, untimed, leaves both as every later run finds them.
        sheet.Redraw();
        runBound(0);

        const SideBySide plain = MeasureSideBySide(
            RefreshRuns, [&](int) { sheet.Redraw(); }, runBound);
        figures.Report("scalora2-refresh", site_.On, plain);
        figures.Report("scalora-refresh", site_.On, tableRefresh_);
        Figure(Sized("scalora2-refresh-over-scalora-refresh"), plain.Value / tableRefresh_.Value,
               "ratio");

        // The Redraw after Zoom x 2 and Zoom x 1, and after a profile switch.
        const auto afterPath = [&](const char* name, const std::function<void()>& path) {
            const SideBySide m = MeasureSideBySide(
                PathRuns, [&](int) { sheet.Redraw(); }, runBound,
                [&](bool work) {
                    if (work)
                        path();
                });
            figures.Report(name, site_.On, m);
            Figure(Sized(std::string(name) + "-over-plain-refresh"), m.Value / plain.Value,
                   "ratio");
        };
        afterPath("scalora2-refresh-after-zoom", [&] {
            sheet.Zoom(ZoomCommand::Times2);
            sheet.Zoom(ZoomCommand::Times1);
        });
        int profile = ProfileAsIs;
        const auto switchProfile = [&] {
            profile = profile == ProfileAsIs ? ProfileFewer : ProfileAsIs;
            sheet.SwitchProfile(profile);
        };
        afterPath("scalora2-refresh-after-profile-switch", switchProfile);
        if (profile != ProfileAsIs)
            switchProfile();

        ZoomStep(figures, sheet, boundDb.Transaction, second);

        // Consecutive Redraws, zooms and profile switches.
        std::map<std::string, std::vector<double>> series;
        for (int i = 0; i < SeriesSteps; ++i) {
            if (i % 2 == 0)
                series["redraw"].push_back(Ms([&] { sheet.Redraw(); }));
            else if (i % 4 == 1)
                series["zoom"].push_back(Ms(
                    [&] { sheet.Zoom(i % 8 == 1 ? ZoomCommand::Times2 : ZoomCommand::Times1); }));
            else
                series["profile-switch"].push_back(Ms(switchProfile));
        }
        for (const auto& [kind, times] : series) {
            Figure(Sized("scalora2-series-" + kind), Median(times), "ms");
            Figure(Sized("scalora2-series-slowest-over-median-" + kind), SlowestOverMedian(times),
                   "ratio");
        }
        if (profile != ProfileAsIs)
            switchProfile();
        sheet.Zoom(ZoomCommand::Times1);

        core_->ReportInserts = false;
        TPointRec from;
        if (!core_->LoadPoint(core_->VisiblePoints.Rows().front().Pointnum, from))
            BenchFail("no point to measure from");
        FbInsertBound insertBound(boundDb.Transaction);
        const SideBySide m = MeasureSideBySide(
            Inserts, [&](int i) { StoreMeasured(*core_, from, i); },
            [&](int i) { insertBound.Run(MeasuredSegment(from, i), from, *core_); });
        figures.Report("scalora2-store-measured-segment", site_.On, m);
    }

    void Starts(SizedFigures& figures)
    {
        const QString folder = started_.path();
        const auto asExported = [&] {
            CopyFile(exported_.path() + QStringLiteral("/fdb"), folder + FdbName);
            CopyFile(exported_.path() + QStringLiteral("/ini"), folder + IniName);
        };
        // One start, untimed, tells the fit the program takes.
        asExported();
        const QList<QByteArray> drawn =
            RunChild({QStringLiteral("--start2"), folder}).second.split(' ');
        if (drawn.size() != 6)
            BenchFail("the start did not tell its fit");
        QStringList fit;
        for (qsizetype i = 1; i < drawn.size(); ++i)
            fit << QString::fromLatin1(drawn[i]);

        const std::vector<double> first = MeasureInTurns(
            StartRuns,
            {[&](int) {
                 RunChild({QStringLiteral("--start2"), folder});
             },
             [&](int) {
                 RunChild(QStringList{QStringLiteral("--bound2-rewrite"), folder} + fit);
             },
             [&](int) {
                 RunChild(QStringList{QStringLiteral("--bound2-rebuild"), folder} + fit);
             }},
            [&](size_t) { asExported(); });
        ReportLesserWay(figures, "scalora2-first-start-after-export", first);
        const SideBySide later = MeasureSideBySide(
            StartRuns,
            [&](int) {
                RunChild({QStringLiteral("--start2"), folder});
            },
            [&](int) {
                RunChild({QStringLiteral("--bound2"), folder});
            });
        figures.Report("scalora2-later-start", site_.On, later);
    }

  private:
    // "<figure>-<size><site>"
    std::string Sized(const std::string& figure) const { return figure + "-" + site_.On.Tag(); }

    // A figure whose bound was measured two ways, the pixels rewritten with
    // the indexes on pixels kept up to date and with them rebuilt (medians
    // of the work and of each way): beside the lesser, and each way's own.
    void ReportLesserWay(SizedFigures& figures, const std::string& name,
                         const std::vector<double>& m)
    {
        figures.Report(name, site_.On, {m[0], std::min(m[1], m[2])});
        Figure(Sized(name + "-bound-indexes-kept"), m[1], "ms");
        Figure(Sized(name + "-bound-indexes-rebuilt"), m[2], "ms");
    }

    SheetScale CurrentScale() const
    {
        return {core_->MinLenX, core_->MinLenY, core_->Scale, core_->MarginLeft, core_->MarginTop};
    }

    // A zoom step with its refresh, beside the least of that work: the
    // pixels that Zoom x 2 and Zoom x 1 change, written in turns at the
    // program's own two scales, with the indexes on pixels kept and with
    // them rebuilt.
    void ZoomStep(SizedFigures& figures, SheetOn& sheet, ibase::Transaction& boundDb,
                  long long& second)
    {
        const SheetScale atOne = CurrentScale();
        sheet.Zoom(ZoomCommand::Times2);
        const SheetScale atTwo = CurrentScale();
        sheet.Zoom(ZoomCommand::Times1);
        FbZoomBound bound(boundDb, QSize(core_->SheetWidth, core_->SheetHeight), atTwo, atOne);
        int zoom = 1;
        const std::vector<double> m =
            MeasureInTurns(site_.On.Segments <= 10000 ? SmallSiteZoomRuns : PathRuns,
                           {[&](int) {
                                zoom = zoom == 1 ? 2 : 1;
                                sheet.Zoom(zoom == 2 ? ZoomCommand::Times2 : ZoomCommand::Times1);
                            },
                            [&](int) { bound.Run(++second, PixelIndexes::Kept); },
                            [&](int) { bound.Run(++second, PixelIndexes::Rebuilt); }});
        ReportLesserWay(figures, "scalora2-zoom-step", m);
        if (zoom != 1)
            sheet.Zoom(ZoomCommand::Times1);
        // At the same scale, the bound's rewrite has left every pixel as
        // the program's has: it did the same work.
        if (bound.AtFirstScale())
            bound.Run(++second, PixelIndexes::Kept);
        Attached program(site_.Folder() + FdbName);
        if (CachedPixels(program.Transaction) != CachedPixels(boundDb))
            BenchFail("the zoom's bound wrote other pixels than the program");
        program.Connection.Detach();
    }

    static inline const QString FdbName = QStringLiteral("/Scalora2 data/scalora2data.fdb");
    static inline const QString IniName = QStringLiteral("/scalora.ini");
    const Edition second_ = FirebirdEdition();
    QTemporaryDir exported_;
    QTemporaryDir started_;
    QTemporaryDir bounds_;
    BenchStore site_;
    std::unique_ptr<TFcoreFb> core_;
    SideBySide tableRefresh_;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--start2") == 0)
        return StartProgram(argc, argv, QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::strcmp(argv[1], "--bound2") == 0)
        return StartBound(argc, argv, QString::fromLocal8Bit(argv[2]), std::nullopt);
    if (argc == 8 && std::strcmp(argv[1], "--bound2-rewrite") == 0)
        return StartBound(argc, argv, QString::fromLocal8Bit(argv[2]), FitOfArguments(argv + 3));
    if (argc == 8 && std::strcmp(argv[1], "--bound2-rebuild") == 0)
        return StartBound(argc, argv, QString::fromLocal8Bit(argv[2]), FitOfArguments(argv + 3),
                          PixelIndexes::Rebuilt);
    QTemporaryDir lock;
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lock.path()));
    QApplication app(argc, argv);
    ScriptedPrompts prompts;
    ScopedPromptSeam seam(prompts);
    SizedFigures figures;
    for (const int segments : BenchSizes(argc, argv)) {
        for (const benchsite::SiteOrder order : benchsite::SiteOrders) {
            Scalora2Bench bench(segments, order, prompts);
            bench.Run(figures);
            if (qEnvironmentVariableIsEmpty("SCALORA_BENCH_NO_STARTS"))
                bench.Starts(figures);
        }
    }
    figures.ReportGrowth();
    return 0;
}
