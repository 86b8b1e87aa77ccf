#pragma once
// A window's 32-bit list property (window ids, cardinals, atoms) as another
// X client reads it. Include after Qt: Xlib's macros clash with it.
#include <QList>

#include <X11/Xlib.h>

namespace testsupport {

inline QList<unsigned long> property32(Display* d, Window w, const char* prop) {
  QList<unsigned long> out;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, XInternAtom(d, prop, False), 0, 4096, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32)
    for (unsigned long i = 0; i < count; ++i) out << reinterpret_cast<unsigned long*>(data)[i];
  if (data) XFree(data);
  return out;
}

}  // namespace testsupport
