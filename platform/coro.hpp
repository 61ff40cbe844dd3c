#pragma once
// One place that picks the coroutine header: the browser toolchain's library
// has coroutines only under <experimental/coroutine>.

#if __has_include(<coroutine>) && !defined(VX_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace vx::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace vx::coro
#else
#include <experimental/coroutine>
namespace vx::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace vx::coro
#endif
