// The product title: the window's class and title, and the name of the
// single-instance lock.
#pragma once

constexpr const char* kProductTitle = "Talvorin";
