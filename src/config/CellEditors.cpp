// The in-place editors of the КОНФИГ.-1 page: NameEdit (node, zone and group names), AddrEdit
// (node bus addresses and conditional zone numbers), TypeBox (zone type), laid over the cell they
// edit, and the flash of a zone cell that may not be changed.
#include "Auto.h"
#include "Catalogue.h"
#include "Data.h"
#include "GridCells.h"
#include "IntToStrZ.h"
#include "Lcd.h"
#include "NetNodes.h"
#include "NodePage.h"
#include "TForm1.h"
#include "Texts.h"

#include <QLineEdit>
#include <QListWidget>

#include <algorithm>

using namespace Data;

namespace {

// The highest number the conditional-number field accepts. A typed number is stored as number +
// UserNumberBase, which marks it as set by the user.
constexpr int MaxUserNumber = 999;
// The zone type of the first row of TypeBox ("ОХР."). TypeBox rows map to types as index + 1, so
// "ПОЖ." is 2.
constexpr std::uint8_t SecurityZone = 1;
// The spin field is widened by its arrows and border and aligned to the cell's right edge, so the
// digits stay over the column.
constexpr int SpinButtonWidth = 15;
constexpr int SpinBorderWidth = 3;

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool ZoneTypeChangeable(std::uint8_t type)
{
    return HasTrait(type, DeviceTrait::ZoneTypeFree);
}

// A catalogue device without zones: its one empty zone row may not be edited.
bool ZonelessDevice(std::uint8_t type)
{
    const DeviceInfo* info = FindDeviceType(type);
    return info && info->ZoneCount == 0;
}

} // namespace

// Lays the editor one pixel above the cell and two pixels taller, so it covers the grid lines.
// EditKind records which record Enter writes to: 1 for a node, 3 for a zone, 5 for a group. Focus
// is handed over later by TimerX1Timer, not here.
void OpenNameEdit(TForm1& form, const QRect& cell, int width, int height, int maxLength, const QString& name,
                  std::uint8_t kind)
{
    form.NameEdit->setGeometry(cell.left(), cell.top() - 1, width, height + 2);
    form.NameEdit->setMaxLength(maxLength);
    form.NameEdit->setText(WithoutFilling(name));
    form.NameEdit->show();
    EditKind = kind;
    form.TimerX1.SetEnabled(true);
}

void TForm1::NodesGridDblClick()
{
    if (NodesInUse().empty())
        return;
    const NodeRecord& node = Nodes[CurNode];
    // Row CurNode + 1 because grid row 0 holds the headings. Only column 2 (name) and column 3
    // (address) open an editor.
    const QRect cell = CellOnPage(NodesGrid, CfgCol, CurNode + 1, TeTabSheet12);
    if (CfgCol == 2) {
        NameAfterHeading(NameEdit, NodesGrid, 2);
        OpenNameEdit(*this, cell, NodesGrid->ColWidth(2), NodesGrid->DefaultRowHeight(), NameWidth, node.Name, 1);
    } else if (CfgCol == 3) {
        NameAfterHeading(AddrEdit, NodesGrid, 3);
        const int width = NodesGrid->ColWidth(3) + SpinButtonWidth + SpinBorderWidth + 1;
        AddrEdit->setGeometry(cell.right() + 1 - width, cell.top() - 1, width, NodesGrid->DefaultRowHeight() + 2);
        // While AddrEditKind is 0, AddrEditChange stores nothing, so setting the range and value
        // cannot write into the node. Only after show does kind 1 send edits to the address.
        AddrEditKind = 0;
        AddrEdit->setRange(MinBusAddress, MaxBusAddress);
        AddrEdit->SetValue(node.Address);
        AddrEdit->show();
        AddrEditKind = 1;
        EditKind = 2;
        TimerX1.SetEnabled(true);
    }
}

// Decides between flashing the cell and opening an editor. Any column of a zoneless catalogue
// device flashes. So does column 2 on a type whose zone type is fixed, and column 3 (group) on a
// zone that is not a security zone.
void TForm1::ZoneGridDblClick()
{
    if (NodesInUse().empty())
        return;
    ZoneFlash = 0;
    const NodeRecord& node = Nodes[CurNode];
    const auto zones = static_cast<int>(DeviceZoneCount(node.DeviceType));
    bool flash = ZonelessDevice(node.DeviceType);
    // For a code outside the catalogue the zone count is 0, so every row returns here.
    if (!flash && (CurZone < 0 || CurZone >= zones))
        return; // a type outside the catalogue shows no zone to edit
    if (!flash && CfgCol == 2)
        flash = !ZoneTypeChangeable(node.DeviceType);
    if (!flash && CfgCol == 3)
        flash = node.Zones[CurZone].Type != SecurityZone;
    if (flash) {
        ZoneFlash = 1;
        RewriteCell(ZoneGrid, CfgCol, ZoneRow);
        // EditKind 11 makes the timer redraw the flashed cell once more, instead of giving focus
        // to an editor.
        EditKind = 11;
        TimerX1.SetEnabled(true);
        return;
    }
    // No editor opens while the group grid is up, since it covers the zone grid.
    if (GroupGrid->isHidden() && CfgCol >= 1 && CfgCol <= 4)
        EditZoneCell(CfgCol);
}

void TForm1::EditZoneCell(int col)
{
    const NodeRecord& node = Nodes[CurNode];
    const ZoneRecord& zone = node.Zones[CurZone];
    const QRect cell = CellOnPage(ZoneGrid, col, CurZone + 1, TeTabSheet12);
    const int rowHeight = ZoneGrid->DefaultRowHeight();
    switch (col) {
    case 1:
        NameAfterHeading(NameEdit, ZoneGrid, 1);
        OpenNameEdit(*this, cell, ZoneGrid->ColWidth(1), rowHeight, NameWidth, zone.Name, 3);
        break;
    case 2: {
        if (!ZoneTypeChangeable(node.DeviceType))
            break;
        TypeBox->clear();
        TypeBox->addItems({QStringLiteral("ОХР."), QStringLiteral("ПОЖ.")});
        const int height = 2 * rowHeight + 2 * TypeBox->frameWidth();
        // Zone row 15 is the last of 16, so the two-row list opens upward from the cell's bottom
        // and stays inside the grid.
        const int top = CurZone == 15 ? cell.bottom() + 1 - height : cell.top();
        TypeBox->setGeometry(cell.left(), top, ZoneGrid->ColWidth(2), height);
        // Type 1 or 2 selects row 0 or 1.
        TypeBox->setCurrentRow(zone.Type - 1);
        TypeBox->show();
        break;
    }
    case 3: ShowGroupGrid(); break;
    case 4: {
        NameAfterHeading(AddrEdit, ZoneGrid, 4);
        const int width = ZoneGrid->ColWidth(4) + SpinButtonWidth + SpinBorderWidth + 1;
        AddrEdit->setGeometry(cell.right() + 1 - width, cell.top() - 1, width, rowHeight + 2);
        AddrEditKind = 0;
        AddrEdit->setRange(0, MaxUserNumber);
        // A CondNum below UserNumberBase is a default and is shown as it is. A stored
        // UserNumberBase + 42 is shown as 42.
        AddrEdit->SetValue(zone.CondNum < UserNumberBase ? zone.CondNum : zone.CondNum - UserNumberBase);
        AddrEdit->show();
        AddrEditKind = 2;
        EditKind = 2;
        TimerX1.SetEnabled(true);
        break;
    }
    default: break;
    }
}

// Only Enter commits. Names are stored as fixed-width code-page text and shown with their filling:
// two spaces, or fifteen for groups. Group rows 2 to 11 map to GroupNames 0 to 9. Any other
// EditKind returns without hiding the editor.
void TForm1::NameEditKeyDown(int key)
{
    if (!IsEnter(key))
        return;
    switch (EditKind) {
    case 1: {
        NodeRecord& node = Nodes[CurNode];
        node.Name = CodePageText(NameEdit->text(), NameWidth);
        SetCell(NodesGrid, 2, CurNode + 1, QStringLiteral("  ") + node.Name);
        break;
    }
    case 3: {
        ZoneRecord& zone = Nodes[CurNode].Zones[CurZone];
        zone.Name = CodePageText(NameEdit->text(), NameWidth);
        SetCell(ZoneGrid, 1, CurZone + 1, QStringLiteral("  ") + zone.Name);
        break;
    }
    case 5:
        if (GroupRow >= 2 && GroupRow <= 11) {
            QString& name = GroupNames[static_cast<std::size_t>(GroupRow - 2)];
            name = CodePageText(NameEdit->text(), GroupNameWidth);
            SetCell(GroupGrid, 1, GroupRow, QString(15, u' ') + name);
        }
        break;
    default: return;
    }
    NameEdit->hide();
}

void TForm1::AddrEditChange()
{
    // The address that is kept is the one NextFreeAddress gives for the clamped value, and
    // FollowExecutorNodes runs after every change of it.
    if (AddrEditKind == 1) {
        // The field takes three digits; what it holds is brought into the bus's range.
        const auto typed = static_cast<std::uint8_t>(std::clamp<int>(AddrEdit->Value(), MinBusAddress, MaxBusAddress));
        const std::uint8_t address = NextFreeAddress(typed);
        Nodes[CurNode].Address = address;
        FollowExecutorNodes();
        SetCell(NodesGrid, 3, CurNode + 1, IntToStrZ(address, 3));
        if (AddrEdit->Value() != address)
            AddrEdit->SetValue(address); // its change finds the same address
    } else if (AddrEditKind == 2) {
        // The clamp guards values typed past the range. The number is kept with UserNumberBase
        // added and shown with four digits.
        const int number = std::clamp(AddrEdit->Value(), 0, MaxUserNumber);
        Nodes[CurNode].Zones[CurZone].CondNum = static_cast<std::uint16_t>(number + UserNumberBase);
        SetCell(ZoneGrid, 4, CurZone + 1, IntToStrZ(static_cast<std::uint16_t>(number), 4), true);
    }
}

void TForm1::AddrEditKeyDown(int key)
{
    if (!IsEnter(key))
        return;
    // Stores the value once more before hiding, so an address is committed on Enter even without a
    // change signal.
    AddrEditChange();
    AddrEdit->hide();
}

void TForm1::TypeBoxClick(int index)
{
    ZoneRecord& zone = Nodes[CurNode].Zones[CurZone];
    zone.Type = static_cast<std::uint8_t>(index + 1);
    SetCell(ZoneGrid, 2, CurZone + 1, ZoneTypeText(zone.Type));
    // Only security zones keep a group, matching the flash on column 3 for other types. A zone
    // made fire loses its group and its group cell is cleared.
    if (zone.Type != SecurityZone) {
        zone.Group = NoGroup;
        SetCell(ZoneGrid, 3, CurZone + 1, QString());
    }
    TypeBox->hide();
}

// A one-shot timer that disables itself first. Focus and selection are deferred until after the
// double-click, so the opened editor receives the keyboard.
void TForm1::TimerX1Timer()
{
    TimerX1.SetEnabled(false);
    switch (EditKind) {
    case 1:
    case 3:
    case 5:
        NameEdit->setFocus();
        NameEdit->selectAll();
        break;
    case 2:
        AddrEdit->setFocus();
        AddrEdit->selectAll();
        break;
    case 11:
        RewriteCell(ZoneGrid, CfgCol, ZoneRow);
        EditKind = 0;
        break;
    default: break;
    }
}

void TForm1::CloseCellEditors()
{
    // A number is stored while it is typed; an address is stored again as on Enter.
    if (!AddrEdit->isHidden() && AddrEditKind == 1)
        AddrEditChange();
    AddrEdit->hide();
    // The name editor is committed through the same path as Enter, so the record named by EditKind
    // is written.
    if (!NameEdit->isHidden())
        NameEditKeyDown(Qt::Key_Return);
    NameEdit->hide();
    TypeBox->hide();
    // Closing the group grid brings the zone grid back, leaving the page as it was before column 3
    // was opened.
    if (!GroupGrid->isHidden()) {
        HideGroupGrid();
        ShowZoneGrid();
    }
}
