// Calling entries of the hook tables that later subsystems fill: an empty
// entry does nothing, and an empty query gives the stated answer.
#pragma once

template <typename... Params, typename... Args>
void Hook_Call(void (*fn)(Params...), Args&&... args) {
    if (fn) fn(static_cast<Args&&>(args)...);
}

template <typename R, typename... Params, typename... Args>
R Hook_Ask(R (*fn)(Params...), R otherwise, Args&&... args) {
    return fn ? fn(static_cast<Args&&>(args)...) : otherwise;
}
