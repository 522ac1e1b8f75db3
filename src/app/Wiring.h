#pragma once
class TForm1;

// Wires the whole program into its window: every subsystem's dispatch rows, jobs, pages and
// buttons. main, the benchmark and the tests use this one routine; the window's destructor
// undoes it.
void WireProgram(TForm1& form);
