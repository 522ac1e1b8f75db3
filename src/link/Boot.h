#pragma once
// The panel's boot loader: firmware frames (not MODBUS) and the download driver.
#include <cstdint>

void SendFlashBlock();
void SendEepromBlock(std::uint8_t j);
void SendUpgradeEnd();
// Sends the frame of download step StepIndex (flash block, EEPROM block, block 127, end frame).
void SendBootStep();
// Takes an awaited acknowledgement (07 A5) and sends the next frame or ends the download:
// 255 when taken, 0 when the reply is not one.
std::uint8_t OnBootAck();
// Registers the download as a job of the sequencer.
void RegisterFirmwareJob();
