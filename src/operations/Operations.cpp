#include "Operations.h"

void WireOperations(TForm1& form)
{
    RegisterArchiveJobs(form);
    SetUpArchivePage(form);
    RegisterMonitorJob(form);
    SetUpFirmware(form);
    WireEditionOperations(form);
}
