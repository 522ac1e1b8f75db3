/*
 * Names this edition's extra event codes 83 and 90; any other code gets nullptr.
 */
#include "Edition.h"

const char* EditionEventText(std::uint8_t code)
{
    switch (code) {
    case 83: return "ОТКЛЮЧЕНИЕ";
    case 90: return "ЧАСЫ: ОШИБКА";
    default: return nullptr;
    }
}
