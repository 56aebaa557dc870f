// Frame events and frame commands built in code: an event of a kind and
// subkind with its words w2 to w13 given by number, and a command of a type
// with its arguments from the first on.
#pragma once
#include <initializer_list>
#include <utility>

#include "sprite/kdx6_pattern.h"

inline Kdx6EfRecord FrameEvent(int32_t kind, int32_t subkind,
                               std::initializer_list<std::pair<int32_t, int32_t>> words = {}) {
    Kdx6EfRecord event;
    event.type = kind;
    event.number = subkind;
    for (const auto& [word, value] : words) event.parameters[size_t(word - 2)] = value;
    return event;
}

inline Kdx6IfRecord FrameCommand(int32_t type, std::initializer_list<int32_t> args) {
    Kdx6IfRecord command;
    command.type = type;
    size_t i = 0;
    for (int32_t value : args) command.parameters[i++] = value;
    return command;
}
