// Owners for GLib, GObject and WebKit references, so that each reference is released once, by its
// holder, on every path.
#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

namespace vesperline::shell {

// Releases a pointer with the library function `Release` (g_free, g_error_free, ..._unref).
template <auto Release>
struct ReleaseWith {
  template <class T>
  void operator()(T* pointer) const {
    if (pointer != nullptr) Release(pointer);
  }
};

// A unique owner of a plain GLib or boxed WebKit value.
template <class T, auto Release>
using GOwned = std::unique_ptr<T, ReleaseWith<Release>>;

// Text the caller must g_free.
using GText = GOwned<char, g_free>;

// The arguments of a call into the page, held by the caller until the call has returned: WebKit
// takes a reference of its own where it keeps them and does not consume a floating reference on
// every path, so a variant handed over floating can leak.
using CallArguments = GOwned<GVariant, g_variant_unref>;

// Ends `builder` and holds what it built.
inline CallArguments call_arguments(GVariantBuilder& builder) {
  return CallArguments(g_variant_ref_sink(g_variant_builder_end(&builder)));
}

// One reference to a GObject, released with g_object_unref.
template <class T>
class GObjectRef {
 public:
  GObjectRef() = default;
  // Takes over a reference the caller owns (a _new function's result, a transfer-full return).
  explicit GObjectRef(T* owned) : object_(owned) {}
  // Takes a new reference of its own to `object`.
  static GObjectRef ref(T* object) {
    if (object != nullptr) g_object_ref(object);
    return GObjectRef(object);
  }
  ~GObjectRef() { reset(); }
  GObjectRef(GObjectRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  GObjectRef& operator=(GObjectRef&& other) noexcept {
    if (this != &other) {
      reset();
      object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
  }
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;

  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() {
    if (object_ != nullptr) g_object_unref(std::exchange(object_, nullptr));
  }

 private:
  T* object_ = nullptr;
};

// Collects a GError from a call that reports one through a GError** and frees it afterwards.
class GErrorSlot {
 public:
  GErrorSlot() = default;
  ~GErrorSlot() {
    if (error_ != nullptr) g_error_free(error_);
  }
  GErrorSlot(const GErrorSlot&) = delete;
  GErrorSlot& operator=(const GErrorSlot&) = delete;

  GError** out() { return &error_; }
  GError* get() const { return error_; }
  explicit operator bool() const { return error_ != nullptr; }

 private:
  GError* error_ = nullptr;
};

}  // namespace vesperline::shell
