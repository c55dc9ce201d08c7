// The one place that names the coroutine types, so a toolchain with them under
// std::experimental needs a change here only.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace bb::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace bb::coro
#else
#include <experimental/coroutine>
namespace bb::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace bb::coro
#endif
