#pragma once
class TForm1;

// Wires the КОНФИГ.-2 page into the window: its grids, event list and row buttons, and the hooks
// through which the rule table closes the pickers and redraws the rules. Called once by the
// program's wiring; the window's teardown lets the hooks go.
void SetUpAutoPage(TForm1& form);
