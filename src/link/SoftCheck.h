#pragma once
// A soft assert: an invariant the code relies on, checked in every build. When it does not hold
// the program says where on stderr and carries on with `action`, which puts things right as far
// as they can be, so that a broken invariant is seen without ending the engineer's session.
#include <cstdio>

#define KZUL_CHECK(condition, action)                                                                 \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            std::fprintf(stderr, "kzul: %s:%d: does not hold: %s\n", __FILE__, __LINE__, #condition); \
            action;                                                                                   \
        }                                                                                             \
    } while (false)
