// The health check of generated table stores of 10,000, 30,000 and 100,000
// points and as many segments in 20 diagrams, their rows in number order
// and shuffled against it, from the window's Recheck (the report and the
// busy cursor included), beside its lower bound measured by turns with it
// in the same run on the same store: the same rows read by one pass over
// each table in its own order (bare SQLite calls), joined in memory and
// put through the same checks (every segment with its two end points and
// its layer, every text with its point, every point reached or not, the
// layers and profiles with their diagrams, each length a number), and at
// the zoom where the check also looks for points drawn on the same pixel,
// the open diagram's points sorted by pixel in memory. A check writes
// nothing: the points it reaches are marked in memory, and only a repair
// writes. Prints "<figure> <value> <unit>".

#include "benchfigures.h"
#include "benchstore.h"

#include "dialogs/hchk.h"
#include "platform/tables.h"
#include "store/records.h"
#include "support/scriptedprompts.h"
#include "tablestore/core.h"
#include "tablestore/tablehealthcheck.h"
#include "tablestore/tableschema.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <random>
#include <sqlite3.h>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{

constexpr int Diagrams = 20;
constexpr int Runs = 5;
// The diagram open while the check runs.
constexpr int OpenDiagram = 1;

uint64_t Key(int a, int b)
{
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

// Each diagram a ring of points on a grid, each point joined to the next by
// a line, every tenth point labelled; the rows of each table written in
// the order of their keys, or shuffled against it over the whole table.
void GenerateStore(tables::Database& db, int perDiagram, benchsite::SiteOrder order)
{
    std::vector<std::pair<int, int>> rows;
    for (int d = 1; d <= Diagrams; ++d) {
        for (int i = 0; i < perDiagram; ++i)
            rows.emplace_back(d, i);
    }
    std::mt19937 rng(31);
    const auto inOrder = [&] {
        if (order == benchsite::SiteOrder::Shuffled)
            std::shuffle(rows.begin(), rows.end(), rng);
        return rows;
    };
    tables::Transaction t(db);
    for (int d = 1; d <= Diagrams; ++d) {
        db.Execute(QStringLiteral("INSERT INTO drawing (Dgnum, Dgname, Units, RndgDP) VALUES "
                                  "(%1, 'Generated', 'm', 2)")
                       .arg(d));
        db.Execute(QStringLiteral("INSERT INTO layer VALUES (%1, 0, 'Default layer', 2)").arg(d));
    }
    tables::Statement& point = db.Prepare(QStringLiteral(
        "INSERT INTO point (Dgnum, Pointnum, Lenx, Leny, Pxlx, Pxly, Rprts, Layernum, CreateTS) "
        "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 45000)"));
    for (const auto& [d, i] : inOrder()) {
        point.Reset();
        point.BindAll(
            {d, i, (i % 100) * 12.5, (i / 100) * 7.25, 50 + (i % 100) * 9, 50 + (i / 100) * 5});
        point.Run();
    }
    tables::Statement& seg = db.Prepare(QStringLiteral(
        "INSERT INTO seg (Dgnum, Segnum, FromPt, ToPt, SegType, Seglen, Mlenx, Mleny, Mlenz, "
        "Layernum, Lenx1, Leny1, Lenx2, Leny2, Pxlx1, Pxly1, Pxlx2, Pxly2, CreateTS, Dotted, "
        "Xorflag, Measured, faint) VALUES (?, ?, ?, ?, 2, 0, 12.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
        "0, 0, 45000, 0, 0, 1, 0)"));
    for (const auto& [d, i] : inOrder()) {
        seg.Reset();
        seg.BindAll({d, i, i, (i + 1) % perDiagram});
        seg.Run();
    }
    tables::Statement& text =
        db.Prepare(QStringLiteral("INSERT INTO text VALUES (?, ?, 0, 'label')"));
    for (const auto& [d, i] : inOrder()) {
        if (i % 10 == 0) {
            text.Reset();
            text.BindAll({d, i});
            text.Run();
        }
    }
    t.Commit();
}

// The least of a check: each table read once in its own order and the
// rows joined in memory, with the check's rules applied to them. It
// counts what it finds; the generated stores are sound, so it must find
// nothing.
class HealthCheckBound
{
  public:
    explicit HealthCheckBound(sqlite3* db)
        : diagrams_(db, "SELECT dgnum FROM drawing"),
          layers_(db, "SELECT dgnum, layernum FROM layer"),
          profiles_(db, "SELECT dgnum, pflnum FROM pfl"),
          profileLayers_(db, "SELECT dgnum, pflnum, layernum FROM pflays"),
          pointScan_(db, "SELECT dgnum, pointnum, lenx, leny, pxlx, pxly, layernum FROM point"),
          segScan_(db, "SELECT dgnum, segnum, frompt, topt, segtype, seglen, mlenx, mleny, "
                       "layernum, mlenz, lenx1, leny1, lenx2, leny2 FROM seg"),
          textScan_(db, "SELECT dgnum, pointnum FROM text")
    {
    }

    // samePixel: at the zoom where lines that only look straight and points
    // drawn on the same pixel are looked for too.
    void Run(bool samePixel)
    {
        findings_ = 0;
        ReadSmallTables();
        ReadPoints();
        CheckSegments(samePixel);
        CheckTexts();
        CheckPoints();
        if (samePixel)
            FindSamePixels();
        if (findings_ != 0)
            BenchFail("the check's bound found faults in a sound store");
    }

  private:
    struct Point {
        int Dgnum = 0;
        int Pointnum = 0;
        double Lenx = 0;
        double Leny = 0;
        int Pxlx = 0;
        int Pxly = 0;
        int Layernum = 0;
        bool Reached = false;
    };

    static bool NotANumber(const RawStatement& st, int column)
    {
        const int type = sqlite3_value_type(st.Value(column));
        return type == SQLITE_TEXT || type == SQLITE_BLOB;
    }

    void ReadSmallTables()
    {
        diagramSet_.clear();
        layerSet_.clear();
        profileSet_.clear();
        while (diagrams_.Step())
            diagramSet_.insert(diagrams_.ColumnInt(0));
        diagrams_.Reset();
        while (layers_.Step())
            layerSet_.insert(Key(layers_.ColumnInt(0), layers_.ColumnInt(1)));
        layers_.Reset();
        while (profiles_.Step())
            profileSet_.insert(Key(profiles_.ColumnInt(0), profiles_.ColumnInt(1)));
        profiles_.Reset();
        while (profileLayers_.Step()) {
            const int dgnum = profileLayers_.ColumnInt(0);
            findings_ += !profileSet_.count(Key(dgnum, profileLayers_.ColumnInt(1)));
            findings_ += !layerSet_.count(Key(dgnum, profileLayers_.ColumnInt(2)));
        }
        profileLayers_.Reset();
    }

    void ReadPoints()
    {
        points_.clear();
        byKey_.clear();
        while (pointScan_.Step()) {
            Point& p = points_.emplace_back();
            p.Dgnum = pointScan_.ColumnInt(0);
            p.Pointnum = pointScan_.ColumnInt(1);
            p.Lenx = pointScan_.ColumnReal(2);
            p.Leny = pointScan_.ColumnReal(3);
            p.Pxlx = pointScan_.ColumnInt(4);
            p.Pxly = pointScan_.ColumnInt(5);
            p.Layernum = pointScan_.ColumnInt(6);
            findings_ += NotANumber(pointScan_, 2) + NotANumber(pointScan_, 3);
        }
        pointScan_.Reset();
        byKey_.reserve(points_.size());
        for (size_t i = 0; i < points_.size(); ++i)
            byKey_.emplace(Key(points_[i].Dgnum, points_[i].Pointnum), uint32_t(i));
    }

    Point* Find(int dgnum, int pointnum)
    {
        const auto it = byKey_.find(Key(dgnum, pointnum));
        return it == byKey_.end() ? nullptr : &points_[it->second];
    }

    void CheckSegments(bool samePixel)
    {
        while (segScan_.Step()) {
            const int dgnum = segScan_.ColumnInt(0);
            const int type = segScan_.ColumnInt(4);
            const int fromPt = segScan_.ColumnInt(2);
            const int toPt = segScan_.ColumnInt(3);
            findings_ += !diagramSet_.count(dgnum);
            if (type == SegJump || fromPt == toPt || (type != SegLine && type != SegArc)) {
                ++findings_;
                continue;
            }
            Point* from = Find(dgnum, fromPt);
            Point* to = Find(dgnum, toPt);
            if (from)
                from->Reached = true;
            if (!from)
                ++findings_;
            if (!to) {
                ++findings_;
                continue;
            }
            to->Reached = true;
            findings_ += !layerSet_.count(Key(dgnum, segScan_.ColumnInt(8)));
            const double seglen = segScan_.ColumnReal(5);
            const double mlenx = segScan_.ColumnReal(6);
            const double mleny = segScan_.ColumnReal(7);
            findings_ += seglen > 0 && type != SegArc && mlenx == 0 && mleny == 0;
            if (type == SegArc)
                findings_ += mlenx == 0 || std::fabs(mlenx) > 360 || mleny != 0;
            if (samePixel && type == SegLine && dgnum == OpenDiagram && from) {
                findings_ += from->Pxlx == to->Pxlx && from->Lenx != to->Lenx;
                findings_ += from->Pxly == to->Pxly && from->Leny != to->Leny;
            }
            for (const int column : {5, 6, 7, 9, 10, 11, 12, 13})
                findings_ += NotANumber(segScan_, column);
        }
        segScan_.Reset();
    }

    void CheckTexts()
    {
        while (textScan_.Step()) {
            const int dgnum = textScan_.ColumnInt(0);
            Point* p = Find(dgnum, textScan_.ColumnInt(1));
            if (!p) {
                ++findings_;
                continue;
            }
            p->Reached = true;
            findings_ += !diagramSet_.count(dgnum);
        }
        textScan_.Reset();
    }

    // Mark and sweep: every point a segment or a text reached.
    void CheckPoints()
    {
        for (const Point& p : points_)
            findings_ += !p.Reached || !diagramSet_.count(p.Dgnum);
    }

    void FindSamePixels()
    {
        std::vector<const Point*> open;
        for (const Point& p : points_) {
            if (p.Dgnum == OpenDiagram)
                open.push_back(&p);
        }
        std::sort(open.begin(), open.end(), [](const Point* a, const Point* b) {
            return std::tie(a->Pxlx, a->Pxly, a->Pointnum) <
                   std::tie(b->Pxlx, b->Pxly, b->Pointnum);
        });
        for (size_t i = 1; i < open.size(); ++i)
            findings_ += open[i - 1]->Pxlx == open[i]->Pxlx && open[i - 1]->Pxly == open[i]->Pxly;
    }

    RawStatement diagrams_;
    RawStatement layers_;
    RawStatement profiles_;
    RawStatement profileLayers_;
    RawStatement pointScan_;
    RawStatement segScan_;
    RawStatement textScan_;
    std::unordered_set<int> diagramSet_;
    std::unordered_set<uint64_t> layerSet_;
    std::unordered_set<uint64_t> profileSet_;
    std::vector<Point> points_;
    std::unordered_map<uint64_t, uint32_t> byKey_;
    long long findings_ = 0;
};

void MeasureAt(int points, benchsite::SiteOrder order, SizedFigures& figures)
{
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/Scalora data");
    QDir().mkpath(data);
    CreateTableStore(data, CurrentTableStoreVersion);
    TFcore core(dir.path());
    core.DBVersion = CurrentTableStoreVersion;
    core.OpenStore();
    GenerateStore(core.Database1, points / Diagrams, order);
    core.OpenDiagram(OpenDiagram);

    int zoom = HealthCheckZoom;
    TFhchk window(std::make_unique<TableHealthCheck>(core), [&zoom] { return zoom; });
    HealthCheckBound bound(core.Database1.Handle());
    const auto check = [&](int at) {
        return MeasureSideBySide(
            Runs,
            [&](int) {
                zoom = at;
                window.Recheck1Click();
            },
            [&](int) { bound.Run(at >= HealthCheckZoom); });
    };
    const MeasuredOn on(points, benchsite::SiteTag(order));
    figures.Report("healthcheck", on, check(HealthCheckZoom));
    if (!window.Memo1->toPlainText().contains(QStringLiteral("All scans complete")))
        BenchFail("the check did not complete");
    figures.Report("healthcheck-zoom1", on, check(1));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ScriptedPrompts prompts;
    ScopedPromptSeam seam(prompts);
    SizedFigures figures;
    for (int points : {10000, 30000, 100000}) {
        for (const benchsite::SiteOrder order : benchsite::SiteOrders)
            MeasureAt(points, order, figures);
    }
    figures.ReportGrowth();
    return 0;
}
