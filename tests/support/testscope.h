#pragma once
// What a test arms and leaves pending ends with that test. An action armed
// for a window that never came up, or scripted answers nobody asked for,
// must not act in a later test of the same program, on objects that later
// test never made.
//
// Objects made children of TestScope() are deleted as the running test ends
// (the tests' main calls EndTestScope). Scripts left with answers unused
// are reported through the handler the tests' main installs; outside the
// tests (the benchmarks) nobody listens.

#include <QString>
#include <functional>

class QObject;

// The parent of whatever must not outlive the running test.
QObject& TestScope();
// Deletes every object made a child of TestScope(); how many there were.
int EndTestScope();

// Where a script's unused answers are reported: the tests' main fails the
// running test with the text.
void OnUnusedScript(std::function<void(const QString&)> report);
void ReportUnusedScript(const QString& text);
