#pragma once
// SQLite's quick check of a whole store file, run while the program goes
// on: on a read-only connection of its own, on a thread of its own. It
// reads every page of every table and index and checks how they fit
// together, which takes about a fifth of a start of the largest diagrams:
// run beside the start, its verdict is ready by the time the start has
// something to write.

#include <QString>
#include <memory>

struct sqlite3;

namespace tables
{

class FileCheck
{
  public:
    // Opens the file read-only and starts the check. The file must be open
    // on another connection already (its log and the log's index are in
    // place), so that opening it here writes nothing.
    explicit FileCheck(const QString& file);
    // Stops a check still running, and waits for it.
    ~FileCheck();
    FileCheck(const FileCheck&) = delete;
    FileCheck& operator=(const FileCheck&) = delete;

    // Waits for the verdict: empty when the file is sound, or when it could
    // not be checked (another program's lock, a read the disk refused: the
    // program's own reads meet those too); else the first few things wrong
    // with it, separated by "; ".
    QString Damage();

  private:
    struct Run;
    std::unique_ptr<Run> run_;
};

} // namespace tables
