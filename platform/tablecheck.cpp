#include "platform/tablecheck.h"

#include <QStringList>
#include <sqlite3.h>
#include <thread>

namespace tables
{

namespace
{

// What a verdict names of the faults found: the first few say enough.
constexpr int FaultLines = 3;

bool DamageCode(int code)
{
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// The check's own lines, or the error that stopped it when that is damage.
QString QuickCheck(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    QStringList faults;
    while (st && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const QString row =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // A row may hold several lines, headed by the schema's name ("***
        // in database main ***"): only the findings say anything.
        for (const QString& line : row.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (line != QLatin1String("ok") && !line.startsWith(QLatin1String("***")) &&
                faults.size() < FaultLines)
                faults << line;
        }
    }
    const int code = sqlite3_errcode(db) & 0xff;
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && DamageCode(code))
        faults << error;
    return faults.join(QStringLiteral("; "));
}

} // namespace

struct FileCheck::Run {
    sqlite3* db = nullptr;
    QString verdict;
    std::thread thread;
};

FileCheck::FileCheck(const QString& file) : run_(std::make_unique<Run>())
{
    // Opened here rather than on the thread: the file at this name now is
    // the one the program opened, not one put in its place a moment later.
    if (sqlite3_open_v2(file.toUtf8().constData(), &run_->db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(run_->db);
        run_->db = nullptr;
        return;
    }
    Run& run = *run_;
    run.thread = std::thread([&run] { run.verdict = QuickCheck(run.db); });
}

FileCheck::~FileCheck()
{
    if (run_->thread.joinable()) {
        sqlite3_interrupt(run_->db);
        run_->thread.join();
    }
    sqlite3_close_v2(run_->db);
}

QString FileCheck::Damage()
{
    if (run_->thread.joinable())
        run_->thread.join();
    return run_->verdict;
}

} // namespace tables
