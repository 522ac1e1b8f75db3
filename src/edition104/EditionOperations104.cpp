// Edition 1.04 has no package writer: its hidden Tools menu item does nothing.
#include "Operations.h"

void WireEditionOperations(TForm1&) {}
