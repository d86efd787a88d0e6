#pragma once

#include <memory>
#include <string>

#include "base/Error.h"

namespace talbreno {

// An object variable of the run state: a shared reference that may be nothing. Calling
// through it while it is nothing is error 91, naming the variable, as on the host platform;
// a routine that ignores failures then skips the step instead of crashing the host.
template <class T>
class ObjectRef {
 public:
  explicit ObjectRef(const char* name) : name_(name) {}

  ObjectRef& operator=(std::shared_ptr<T> object) {
    object_ = std::move(object);
    return *this;
  }

  T& operator*() const {
    if (!object_) {
      throw Error(kErrObjectNotSet, std::string(name_) + " is not set (object is nothing)");
    }
    return *object_;
  }
  T* operator->() const { return &**this; }
  explicit operator bool() const { return object_ != nullptr; }
  operator const std::shared_ptr<T>&() const { return object_; }  // NOLINT

  T* get() const { return object_.get(); }
  const std::shared_ptr<T>& shared() const { return object_; }
  void reset() { object_.reset(); }

  friend bool operator==(const ObjectRef& ref, const std::shared_ptr<T>& object) {
    return ref.object_ == object;
  }

 private:
  const char* name_;
  std::shared_ptr<T> object_;
};

}  // namespace talbreno
