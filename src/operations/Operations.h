#pragma once
class TForm1;

// Wires the operations on the panel into the window: their dispatch rows and jobs.
void WireOperations(TForm1& form);

// Each page and job of the operations registers itself.
void RegisterParamPage(TForm1& form);
void RegisterParamWrites(TForm1& form);
void RegisterClockWrites(TForm1& form);
void RegisterPanelCommands(TForm1& form);
void RegisterArchiveJobs(TForm1& form);
void SetUpArchivePage(TForm1& form);
void RegisterMonitorJob(TForm1& form);
// The Tools menu's firmware download.
void SetUpFirmware(TForm1& form);

// The operations only one edition has, defined by each edition's own file: edition 2.1's in
// EditionOperations21.cpp, edition 1.04's in src/edition104.
void WireEditionOperations(TForm1& form);
// Edition 2.1's hidden package writer and relay page.
void SetUpPackageWriter(TForm1& form);
void RegisterRelayPage(TForm1& form);

// What the parameter block fills beyond the registers both editions read alike: edition 1.04's
// block holds the output logic as well. Called with the block in IoBuf, ParamSync 1.
void ShowEditionParams(TForm1& form);
