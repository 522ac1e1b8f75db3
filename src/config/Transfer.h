#pragma once
#include <cstdint>

class TForm1;

// Writes page k of the configuration image (64-byte unit k onwards, one 192-byte page) to the
// panel, its echo awaited.
void SendConfigPage(std::uint8_t k);

// Wires the configuration transfer into the window: the page replies' dispatch rows and the
// tool bar buttons of the КОНФИГ.-1 page. Called once the window exists.
void SetUpConfigTransfer(TForm1& form);
