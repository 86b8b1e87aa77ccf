#pragma once
// For the life of the object every open of a path ending in a given text fails
// with the error chosen: the failures that no mode or limit gives root (a
// read-only disk). The test program's own open64, which Qt and the platform
// layer call, passes every other open on.
namespace testsupport {

void failOpens(const char* suffix, int error);  // error 0: every open goes through

struct OpenFault {
  OpenFault(const char* suffix, int error) { failOpens(suffix, error); }
  ~OpenFault() { failOpens("", 0); }
  OpenFault(const OpenFault&) = delete;
  OpenFault& operator=(const OpenFault&) = delete;
};

}  // namespace testsupport
