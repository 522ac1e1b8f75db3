#include "Operations.h"

void WireOperations(TForm1& form)
{
    RegisterArchiveJobs(form);
    RegisterMonitorJob(form);
    SetUpFirmware(form);
}
