#pragma once
// The КОНФИГ.-1 page on the window: its grids, the device panel, the node buttons, the in-place
// editors and the group list.
#include <QRect>
#include <QString>

#include <cstdint>

class TForm1;

constexpr int GroupNameWidth = 16; // group names are blank-filled to this

// Binds the page's controls and handlers and lends the page to the model's redraw hooks.
void SetUpNodePage(TForm1& form);

// The device panel's buttons: hint and click.
void SetUpDevicePanel(TForm1& form);

// Lays NameEdit over cell (width × height of one row) with the name without its filling, and
// hands it the keyboard shortly after; kind is the EditKind that its Enter commits.
void OpenNameEdit(TForm1& form, const QRect& cell, int width, int height, int maxLength, const QString& name,
                  std::uint8_t kind);
