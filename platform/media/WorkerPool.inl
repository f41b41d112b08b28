#pragma once

#include <exception>
#include <future>
#include <type_traits>

namespace quillmere::media {

template <typename F>
auto WorkerPool::run(F&& function) -> decltype(function())
{
    using Result = decltype(function());
    std::promise<Result> promise;
    std::future<Result> future = promise.get_future();
    submit([&] {
        try {
            if constexpr (std::is_void_v<Result>) {
                function();
                promise.set_value();
            } else {
                promise.set_value(function());
            }
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    });
    return future.get();
}

} // namespace quillmere::media
