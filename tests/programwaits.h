#pragma once
// What a test sees of a program it started, from outside: whether it holds
// a file open and waits for events.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// True once the program has the file open and waits in an event loop: its
// own, or that of a box it shows.
inline bool WaitsWithFileOpen(qint64 pid, const QString& file)
{
    const QString path = QFileInfo(file).canonicalFilePath();
    bool open = false;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryInfoList())
        open = open || fd.symLinkTarget() == path;
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    return open && wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("poll");
}
