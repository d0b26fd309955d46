// The C++20 coroutine library. LLVM 14's libc++ (the web build's) has it only
// as <experimental/coroutine>; its names are brought into std, so the engine
// writes std::coroutine_handle everywhere.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
