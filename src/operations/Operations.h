#pragma once
class TForm1;

// Wires the operations on the panel into the window: their dispatch rows and jobs.
void WireOperations(TForm1& form);

// Each job of the operations registers itself.
void RegisterArchiveJobs(TForm1& form);
void SetUpArchivePage(TForm1& form);
void RegisterMonitorJob(TForm1& form);
// The Tools menu's firmware download and package writer.
void SetUpFirmware(TForm1& form);
