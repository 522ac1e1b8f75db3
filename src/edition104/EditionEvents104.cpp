#include "Edition.h"

// Edition 1.04's panels name neither code 83 nor code 90: both read as an unnamed code.
const char* EditionEventText(std::uint8_t)
{
    return nullptr;
}
