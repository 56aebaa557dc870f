// A stable sort for the short arrays the battle orders every frame (at most
// the 12 pool fighters): an insertion sort that works in place, where
// std::stable_sort would ask the heap for a buffer on every call.
#pragma once
#include <utility>

template <typename T, typename Less>
void SmallStableSort(T* first, T* last, Less less) {
    for (T* i = first + (first != last ? 1 : 0); i < last; ++i) {
        T value = std::move(*i);
        T* j = i;
        for (; j > first && less(value, *(j - 1)); --j) *j = std::move(*(j - 1));
        *j = std::move(value);
    }
}
