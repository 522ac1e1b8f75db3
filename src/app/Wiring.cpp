#include "Wiring.h"

#include "AutomationPage.h"
#include "Jobs.h"
#include "NodePage.h"
#include "Operations.h"
#include "TForm1.h"
#include "Transfer.h"

#include <cstdio>
#include <cstdlib>

void WireProgram(TForm1& form)
{
    form.WireLink();
    SetUpConfigTransfer(form);
    SetUpNodePage(form);
    SetUpAutoPage(form);
    WireOperations(form);
    // A fault in the tables is a fault of the build: replies would go to no handler or to the
    // wrong one, so the program stops here, saying why.
    if (const QStringList faults = Jobs::WiringFaults(); !faults.isEmpty()) {
        for (const QString& fault : faults)
            std::fprintf(stderr, "kzul: %s\n", qPrintable(fault));
        std::abort();
    }
}
