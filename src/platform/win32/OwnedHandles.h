#pragma once
// Owned Win32 handles: each type closes its handle with the right call when
// it goes out of scope, and knows which value means "no handle" (files and
// find handles use INVALID_HANDLE_VALUE, everything else null). Shared by
// the platform layer and the window code.

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace zv::win {

// Traits: `Type`, `Invalid()` and `Close(Type)`.
template <typename Traits>
class Owned {
 public:
  using Type = typename Traits::Type;

  Owned() = default;
  explicit Owned(Type h) : h_(h) {}
  Owned(Owned&& other) noexcept : h_(other.release()) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { reset(); }

  Type get() const { return h_; }
  bool valid() const { return h_ != Traits::Invalid(); }
  explicit operator bool() const { return valid(); }

  // Closes the current handle (if any) and takes `h`. False when the close
  // call failed; callers that must know (a file whose last write is only
  // flushed by the close) check it.
  bool reset(Type h = Traits::Invalid()) {
    bool ok = true;
    if (valid()) ok = Traits::Close(h_);
    h_ = h;
    return ok;
  }
  Type release() { return std::exchange(h_, Traits::Invalid()); }

  // For calls that hand out a handle through a pointer: closes the old one.
  Type* put() {
    reset();
    return &h_;
  }

 private:
  Type h_ = Traits::Invalid();
};

namespace traits {
struct File {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static bool Close(Type h) { return CloseHandle(h) != 0; }
};
struct Kernel {
  using Type = HANDLE;
  static Type Invalid() { return nullptr; }
  static bool Close(Type h) { return CloseHandle(h) != 0; }
};
struct Find {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static bool Close(Type h) { return FindClose(h) != 0; }
};
struct Key {
  using Type = HKEY;
  static Type Invalid() { return nullptr; }
  static bool Close(Type h) { return RegCloseKey(h) == ERROR_SUCCESS; }
};
template <typename T>
struct Gdi {
  using Type = T;
  static Type Invalid() { return nullptr; }
  static bool Close(Type h) { return DeleteObject(h) != 0; }
};
struct Icon {
  using Type = HICON;
  static Type Invalid() { return nullptr; }
  static bool Close(Type h) { return DestroyIcon(h) != 0; }
};
struct Menu {
  using Type = HMENU;
  static Type Invalid() { return nullptr; }
  static bool Close(Type h) { return DestroyMenu(h) != 0; }
};
struct Accelerators {
  using Type = HACCEL;
  static Type Invalid() { return nullptr; }
  static bool Close(Type h) { return DestroyAcceleratorTable(h) != 0; }
};
struct Window {
  using Type = HWND;
  static Type Invalid() { return nullptr; }
  static bool Close(Type h) { return DestroyWindow(h) != 0; }
};
struct Module {
  using Type = HMODULE;
  static Type Invalid() { return nullptr; }
  static bool Close(Type h) { return FreeLibrary(h) != 0; }
};
}  // namespace traits

using OwnedFile = Owned<traits::File>;      // CreateFileW
using OwnedHandle = Owned<traits::Kernel>;  // processes, threads, events
using OwnedFind = Owned<traits::Find>;      // FindFirstFileW
using OwnedKey = Owned<traits::Key>;        // RegOpenKeyExW, RegCreateKeyExW
using OwnedFont = Owned<traits::Gdi<HFONT>>;
using OwnedBrush = Owned<traits::Gdi<HBRUSH>>;
using OwnedBitmap = Owned<traits::Gdi<HBITMAP>>;
using OwnedIcon = Owned<traits::Icon>;
using OwnedMenu = Owned<traits::Menu>;
using OwnedAccelerators = Owned<traits::Accelerators>;
using OwnedModule = Owned<traits::Module>;  // LoadLibraryW
using OwnedWindow = Owned<traits::Window>;  // CreateWindowExW

// A COM interface pointer: Release on destruction.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() { reset(); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  // For factory calls: CoCreateInstance(..., IID_PPV_ARGS(ptr.put())).
  T** put() {
    reset();
    return &p_;
  }

 private:
  T* p_ = nullptr;
};

// CoInitializeEx for one thread's lifetime; CoUninitialize only when it
// succeeded (S_FALSE included, as COM counts those too).
class ComApartment {
 public:
  ComApartment() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
  ~ComApartment() {
    if (ok_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool ok_;
};

}  // namespace zv::win
