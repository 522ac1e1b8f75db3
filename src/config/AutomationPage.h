#pragma once
class TForm1;

// Wires the КОНФИГ.-2 page into the window: its grids, event list and row buttons, and the hooks
// through which the rule table closes the pickers and redraws the rules. Called once the window
// exists; the hooks are let go when the window goes.
void SetUpAutoPage(TForm1& form);
