#pragma once
// The child side of a test that starts its own test program again: a test of
// its own only in a child started with childEnvironment(name), so a run of
// the tests neither lists nor skips it. The parent reads the child's gtest
// result (its status, "[  PASSED  ] 1 test") as from any test program.
#include <QProcessEnvironment>

namespace testsupport {

class ChildEntry {
 public:
  ChildEntry(const char* name, void (*body)());
};

// The environment that makes this test program run entry `name` alone.
QProcessEnvironment childEnvironment(const char* name,
                                     QProcessEnvironment env = QProcessEnvironment::systemEnvironment());

// For the test main, once gtest has its flags: in a child, registers its entry
// as the one test to run.
void registerChildEntry();

}  // namespace testsupport

// VELISTROM_CHILD_ENTRY(Name) { body with gtest assertions }
#define VELISTROM_CHILD_ENTRY(name)                                        \
  void name##ChildBody();                                                  \
  const testsupport::ChildEntry name##ChildEntry(#name, &name##ChildBody); \
  void name##ChildBody()
