/*
 * Keeps a map from names to child bodies, which each ChildEntry object fills during static
 * initialisation. registerChildEntry, run from the test main, reads the name from
 * VELISTROM_TEST_CHILD and registers that body as the one test "Child.<name>". An unknown name
 * registers a test that fails instead.
 */
#include "tests/support/ChildEntry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace testsupport {
namespace {

constexpr char kVariable[] = "VELISTROM_TEST_CHILD";

// A function-local static, so the map exists before any ChildEntry constructor in another file
// writes to it, whatever order those files initialise in.
std::map<std::string, void (*)()>& entries() {
  static std::map<std::string, void (*)()> e;
  return e;
}

class ChildTest : public ::testing::Test {
 public:
  explicit ChildTest(void (*body)()) : body_(body) {}
  void TestBody() override { body_(); }

 private:
  void (*body_)();
};

void noSuchEntry() { FAIL() << "no child entry of that name in this test program"; }

}  // namespace

ChildEntry::ChildEntry(const char* name, void (*body)()) { entries()[name] = body; }

QProcessEnvironment childEnvironment(const char* name, QProcessEnvironment env) {
  env.insert(kVariable, name);
  return env;
}

void registerChildEntry() {
  const std::string name = qEnvironmentVariable(kVariable).toStdString();
  // In the parent the variable is unset, so nothing is registered and no child test shows.
  if (name.empty()) return;
  // Not passed on to what the child starts in its turn.
  qunsetenv(kVariable);
  const auto e = entries().find(name);
  void (*body)() = e == entries().end() ? noSuchEntry : e->second;
  ::testing::RegisterTest("Child", name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                          [body]() -> ::testing::Test* { return new ChildTest(body); });
  // The filter keeps the child from also running the program's ordinary tests.
  GTEST_FLAG_SET(filter, "Child." + name);
}

}  // namespace testsupport
