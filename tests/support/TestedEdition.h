#pragma once
// The edition a test binary is built against (each program links exactly one). A test that runs
// against both editions takes its expectations for this one from a pair.
#ifndef KZUL_EDITION
#error "a test of the window is built per edition: kzul_add_edition_tests sets KZUL_EDITION"
#endif

constexpr bool Edition104 = KZUL_EDITION == 104;

// The expectation of edition 2.1 or edition 1.04, whichever this binary is built against.
template <typename T>
constexpr T ByEdition(T edition21, T edition104)
{
    return Edition104 ? edition104 : edition21;
}
