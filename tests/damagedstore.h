#pragma once
// Damage done to a store file as a failing disk or a bad copy leaves it:
// the first bytes of one of its pages overwritten, so that SQLite finds the
// page malformed when a statement reads it; a diagram large enough that its
// rows and indexes spread over many pages to damage; and the whole file's
// bytes, to tell that nothing was written into it.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

// The first column of the first row of an SQL text on the file, as a whole
// number; 0 when there is none. SQLite's page statistics ("dbstat") name
// the pages of each table and index.
inline int StoreFileNumber(const QString& file, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    int n = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// Overwrites the header of the page that the SQL text names (its number).
inline void DamageStorePage(const QString& file, const char* pageSql)
{
    const int page = StoreFileNumber(file, pageSql);
    ASSERT_GT(page, 1) << pageSql;
    const int size = StoreFileNumber(file, "PRAGMA page_size");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(qint64(page - 1) * size));
    ASSERT_EQ(f.write(QByteArray(16, '\xff')), 16);
}

// Diagram 1, "Yard", with notes: a chain of 3,000 points on the bold layer
// 0, joined by 2,999 lines.
inline void WriteChainDiagram(const QString& file)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO drawing (Dgnum, Dgname, Units, RndgDP, notes) VALUES "
                           "(1, 'Yard', 'm', 2, 'The gate sticks');"
                           "INSERT INTO layer VALUES (1, 0, 'Default layer', 2);"
                           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 2999) INSERT INTO point (Dgnum, Pointnum, Lenx, Leny, "
                           "Layernum) SELECT 1, i, i * 0.5, i % 7, 0 FROM n;"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 2999) INSERT INTO seg (Dgnum, Segnum, FromPt, ToPt, "
                           "SegType, Layernum) SELECT 1, i, i - 1, i, 2, 0 FROM n",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// A page of the index of points by lengths that the start's reads pass by.
constexpr const char* LengthIndexPage = "SELECT pageno FROM dbstat WHERE name = 'pointlen' "
                                        "AND pagetype = 'leaf' ORDER BY pageno LIMIT 1 OFFSET 2";

// The whole file, or "<none>" when it cannot be read.
inline QByteArray FileBytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}
