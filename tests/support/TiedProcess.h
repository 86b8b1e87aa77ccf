#pragma once
// Helper servers that end with the test program that started them: a test
// program that crashes must not leave its loopback server running, holding
// ctest until its time-out.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testenv {

// Starts the program as QProcess::start does, with the child killed when the
// thread that starts it ends (the main thread in every test program).
void startTied(QProcess& process, const QString& program, const QStringList& arguments);

}  // namespace testenv
