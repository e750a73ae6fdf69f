#pragma once

// Reaches a window's control by the name the window gives it, so that the
// windows keep their controls private. A missing control is a test failure, not
// a crash on a null pointer.

#include <QObject>
#include <stdexcept>
#include <string>

template <class T>
T *Control(const QObject &Window, const char *Name) {
  T *Found = Window.findChild<T *>(QLatin1String(Name));
  if (!Found) throw std::logic_error(std::string("no control named ") + Name);
  return Found;
}

template <class T>
T *Control(const QObject *Window, const char *Name) {
  return Control<T>(*Window, Name);
}

// The window as the tests hold it: a unique_ptr, QPointer or the like.
template <class T, class TOwner>
requires requires(const TOwner &Owner) { Owner.get(); }
T *Control(const TOwner &Window, const char *Name) { return Control<T>(*Window.get(), Name); }
