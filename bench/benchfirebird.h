#pragma once
// The lower bounds of the second program's figures, in bare Firebird calls
// through a connection of their own on a copy of the program's database,
// and the reordering of a database's rows that makes the site whose rows
// lie shuffled against their numbers.

#include "benchbounds.h"
#include "benchstore.h"

#include "firebird/corefb.h"
#include "firebird/fbtimestamp.h"
#include "platform/ibase.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

// Runs of consecutive numbers as "first:last," texts, each within what the
// program's stamp takes at once.
inline std::vector<QString> RunTexts(const std::vector<int>& numbers)
{
    std::vector<QString> texts(1);
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        const QString run = QStringLiteral("%1:%2,").arg(numbers[i]).arg(numbers[j]);
        if (texts.back().size() + run.size() > 8000)
            texts.emplace_back();
        texts.back() += run;
        i = j + 1;
    }
    return texts;
}

// A database file attached through a connection of its own.
struct Attached {
    explicit Attached(const QString& file)
        : Connection(
              ibase::Connection::Attach(file, QStringLiteral("SYSDBA"), QStringLiteral("mavel39"))),
          Transaction(Connection)
    {
    }

    ibase::Connection Connection;
    ibase::Transaction Transaction;
};

// The least of a refresh of the second program, through a connection's
// transaction, drawing on an image of the sheet's size: what the
// transaction holds already is committed with it.
class FbRefreshBound
{
  public:
    FbRefreshBound(ibase::Transaction& transaction, QSize sheet)
        : transaction_(transaction), sheet_(sheet),
          points_(transaction, QStringLiteral("select pointnum, pxlx, pxly from point "
                                              "where dgnum = ?")),
          segs_(transaction,
                QStringLiteral("select s.frompt, s.topt from seg s join layer l on l.dgnum = "
                               "s.dgnum and l.layernum = s.layernum where s.dgnum = ? and "
                               "l.visib > 0")),
          labels_(transaction,
                  QStringLiteral("select t.pointnum from text t join layer l on l.dgnum = "
                                 "t.dgnum and l.layernum = t.layernum where t.dgnum = ? and "
                                 "l.visib > 0")),
          stamp_(transaction, TFcoreFb::StampStatement()),
          countPoints_(transaction, QStringLiteral("select count(*) from point where dgnum = ?")),
          countSegs_(transaction, QStringLiteral("select count(*) from seg where dgnum = ?")),
          flush_(transaction, QStringLiteral("update drawing set dgnum = dgnum where dgnum = ?"))
    {
    }

    // written: rows written since the last refresh, so that the bound
    // clears their old versions as the program's command would.
    void Run(long long second, int64_t written = 0)
    {
        std::vector<std::pair<int, int>> at;
        points_.SetParam(0, benchsite::SiteDiagram);
        points_.Execute();
        while (points_.Fetch()) {
            const size_t n = size_t(points_.ColumnInt(0));
            if (n >= at.size())
                at.resize(n + 1);
            at[n] = {points_.ColumnInt(1), points_.ColumnInt(2)};
        }
        QImage image(sheet_, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QColor(0, 0, 128));
        std::vector<int> drawn;
        segs_.SetParam(0, benchsite::SiteDiagram);
        segs_.Execute();
        while (segs_.Fetch()) {
            const int from = segs_.ColumnInt(0);
            const int to = segs_.ColumnInt(1);
            painter.drawLine(at[size_t(from)].first, at[size_t(from)].second, at[size_t(to)].first,
                             at[size_t(to)].second);
            drawn.push_back(from);
            drawn.push_back(to);
        }
        painter.end();
        labels_.SetParam(0, benchsite::SiteDiagram);
        labels_.Execute();
        while (labels_.Fetch())
            drawn.push_back(labels_.ColumnInt(0));
        std::sort(drawn.begin(), drawn.end());
        drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
        for (const QString& runs : RunTexts(drawn)) {
            stamp_.SetParam(0, TimestampParam(DateTimeOfSeconds(second)));
            stamp_.SetParam(1, benchsite::SiteDiagram);
            stamp_.SetParam(2, runs);
            stamp_.Execute();
        }
        transaction_.Commit();
        if (written + int64_t(drawn.size()) >= TFcoreFb::ManyRowsWritten)
            ClearOldVersions();
    }

  private:
    // The rows read again in a transaction of their own, which clears the
    // old versions the writes left; one row written, so that the commit
    // puts the cleared pages on the disk.
    void ClearOldVersions()
    {
        for (ibase::Statement* count : {&countPoints_, &countSegs_}) {
            count->SetParam(0, benchsite::SiteDiagram);
            count->Execute();
            count->Fetch();
            count->Close();
        }
        flush_.SetParam(0, benchsite::SiteDiagram);
        flush_.Execute();
        transaction_.Commit();
    }

    ibase::Transaction& transaction_;
    QSize sheet_;
    ibase::Statement points_;
    ibase::Statement segs_;
    ibase::Statement labels_;
    ibase::Statement stamp_;
    ibase::Statement countPoints_;
    ibase::Statement countSegs_;
    ibase::Statement flush_;
};

// How a rewrite of every pixel treats the indexes keyed on pixels: keeps
// them up to date row by row, or sets them inactive first and makes them
// again from the rows after, which costs less once most rows change.
enum class PixelIndexes { Kept, Rebuilt };

// The pixels of every point and every segment's box that a scale changes,
// worked out from the stored lengths as the fit works them out: the
// length less the extents' minimum, times the scale, held within the
// pixel range, rounded half to even, the margin added and held within the
// range again; a NULL length counts as 0. Two set-based statements, each
// writing only the rows where a pixel differs.
class FbPixelRewrite
{
  public:
    explicit FbPixelRewrite(ibase::Transaction& transaction)
        : transaction_(transaction),
          points_(transaction,
                  Sql(QStringLiteral("point"), {{"pxlx", "lenx", true}, {"pxly", "leny", false}})),
          segs_(transaction, Sql(QStringLiteral("seg"), {{"pxlx1", "lenx1", true},
                                                         {"pxlx2", "lenx2", true},
                                                         {"pxly1", "leny1", false},
                                                         {"pxly2", "leny2", false}}))
    {
    }

    // The rows written, left in the transaction for the refresh's least to
    // commit. Rebuilt, the indexes on pixels are set inactive by a commit
    // of their own first and made again from the rows when the refresh's
    // least commits, so that its stamp writes none of them either.
    int64_t Run(const SheetScale& s, PixelIndexes indexes)
    {
        if (indexes == PixelIndexes::Rebuilt) {
            SetIndexes("inactive");
            transaction_.Commit();
        }
        int64_t written = 0;
        for (ibase::Statement* st : {&points_, &segs_}) {
            st->SetParam(QStringLiteral("mnx"), s.MinX);
            st->SetParam(QStringLiteral("mny"), s.MinY);
            st->SetParam(QStringLiteral("sc"), s.Scale);
            st->SetParam(QStringLiteral("ml"), s.MarginLeft);
            st->SetParam(QStringLiteral("mt"), s.MarginTop);
            st->SetParam(QStringLiteral("dg"), benchsite::SiteDiagram);
            st->Execute();
            written += st->RowsAffected();
        }
        if (indexes == PixelIndexes::Rebuilt)
            SetIndexes("active");
        return written;
    }

  private:
    struct PixelColumn {
        const char* Pixel;
        const char* Length;
        bool X;
    };

    // Definitions that take effect when their transaction commits.
    void SetIndexes(const char* state)
    {
        for (const char* index : {"pxlxy", "pointcol", "pointrow", "segvert", "seghorz"})
            transaction_.ExecuteImmediate(QStringLiteral("alter index %1 %2").arg(index, state));
    }

    static QString InRange(const QString& v)
    {
        return QStringLiteral("minvalue(maxvalue(%1, -2147483648e0), 2147483647e0)").arg(v);
    }

    static QString Pixel(const PixelColumn& c)
    {
        const QString product =
            InRange(QStringLiteral("(coalesce(%1, 0e0) - cast(:%2 as double precision)) * "
                                   "cast(:sc as double precision)")
                        .arg(QLatin1String(c.Length), QLatin1String(c.X ? "mnx" : "mny")));
        const QString down = QStringLiteral("floor(%1)").arg(product);
        // Up from below when over the half, or on it with an odd floor.
        const QString up = QStringLiteral("iif(%1 - %2 > 0.5e0 or (%1 - %2 = 0.5e0 and mod(%2, "
                                          "2e0) <> 0e0), 1e0, 0e0)")
                               .arg(product, down);
        return InRange(QStringLiteral("%1 + %2 + cast(:%3 as integer)")
                           .arg(down, up, QLatin1String(c.X ? "ml" : "mt")));
    }

    static QString Sql(const QString& table, std::initializer_list<PixelColumn> columns)
    {
        QStringList sets;
        QStringList differs;
        for (const PixelColumn& c : columns) {
            sets << QLatin1String(c.Pixel) + QStringLiteral(" = ") + Pixel(c);
            differs
                << QStringLiteral("%1 is distinct from %2").arg(QLatin1String(c.Pixel), Pixel(c));
        }
        return QStringLiteral("update %1 set %2 where dgnum = :dg and (%3)")
            .arg(table, sets.join(QStringLiteral(", ")), differs.join(QStringLiteral(" or ")));
    }

    ibase::Transaction& transaction_;
    ibase::Statement points_;
    ibase::Statement segs_;
};

// The least of a zoom step: the pixels the new scale changes written, then
// the refresh's least. Each run writes the other of two scales, so that
// the database's pixels go back and forth as the program's do.
class FbZoomBound
{
  public:
    FbZoomBound(ibase::Transaction& transaction, QSize sheet, const SheetScale& first,
                const SheetScale& second)
        : refresh_(transaction, sheet), rewrite_(transaction), scales_{first, second}
    {
    }

    void Run(long long second, PixelIndexes indexes)
    {
        next_ = 1 - next_;
        refresh_.Run(second, rewrite_.Run(scales_[next_], indexes));
    }

    // Whether the last run wrote the first of the two scales.
    bool AtFirstScale() const { return next_ == 0; }

  private:
    FbRefreshBound refresh_;
    FbPixelRewrite rewrite_;
    SheetScale scales_[2];
    int next_ = 1;
};

// The site's pixels as a database caches them: each point's, then each
// segment's box, in number order.
inline std::vector<int> CachedPixels(ibase::Transaction& transaction)
{
    std::vector<int> pixels;
    for (const char* sql : {"select pxlx, pxly from point where dgnum = ? order by pointnum",
                            "select pxlx1, pxly1, pxlx2, pxly2 from seg where dgnum = ? order "
                            "by segnum"}) {
        ibase::Statement st(transaction, QString::fromLatin1(sql));
        st.SetParam(0, benchsite::SiteDiagram);
        st.Execute();
        while (st.Fetch()) {
            for (int i = 0; i < st.ColumnCount(); ++i)
                pixels.push_back(st.ColumnInt(i));
        }
    }
    transaction.Commit();
    return pixels;
}

// Writes the rows of the diagrams' points, segments and labels again in an
// order unrelated to their numbers, as rows lie in a database that grew
// over years of edits: every row read, all deleted, their old versions
// cleared, and the rows inserted again in a shuffled order.
inline void ShuffleStoredRows(const QString& file, unsigned seed)
{
    Attached db(file);
    std::mt19937 rng(seed);
    for (const char* table : {"point", "seg", "text"}) {
        std::vector<std::vector<ibase::Value>> rows;
        {
            ibase::Statement all(db.Transaction, QStringLiteral("select * from %1").arg(table));
            all.Execute();
            while (all.Fetch()) {
                std::vector<ibase::Value>& row = rows.emplace_back();
                for (int i = 0; i < all.ColumnCount(); ++i)
                    row.push_back(all.Column(i));
            }
        }
        if (rows.empty())
            continue;
        db.Transaction.ExecuteImmediate(QStringLiteral("delete from %1").arg(table));
        db.Transaction.Commit();
        {
            ibase::Statement count(db.Transaction,
                                   QStringLiteral("select count(*) from %1").arg(table));
            count.Execute();
            count.Fetch();
        }
        db.Transaction.Commit();
        std::shuffle(rows.begin(), rows.end(), rng);
        QStringList marks;
        for (size_t i = 0; i < rows.front().size(); ++i)
            marks << QStringLiteral("?");
        ibase::Statement insert(
            db.Transaction,
            QStringLiteral("insert into %1 values (%2)").arg(table, marks.join(QLatin1Char(','))));
        for (const std::vector<ibase::Value>& row : rows) {
            for (size_t i = 0; i < row.size(); ++i)
                insert.SetParam(int(i), row[i]);
            insert.Execute();
        }
        db.Transaction.Commit();
    }
    db.Connection.Detach();
}
