#pragma once
// A run of a program's main block that must end by itself: one that is
// still running after a minute has its windows hidden and its loop ended,
// which fails the test rather than hang it.

#include "dialogs/edition.h"
#include "sheet/startup.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

// The run's exit code.
inline int RunToItsEnd(const Edition& edition, const QString& folder)
{
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the program did not end";
        for (QWidget* w : QApplication::topLevelWidgets())
            w->hide();
        QCoreApplication::exit(2);
    });
    watchdog.start(60000);
    ProgramRun run;
    return run.Exec(edition, folder);
}
